/*
 * Replaces a file by way of a complete temporary copy in the same folder. WriteFileSafely has
 * WriteTemporaryBeside make and fill the copy, then moves it over the target; a failure at either
 * step discards the copy and throws WriteError. One InterruptCleanup must live through both steps,
 * since it creates, moves and discards the file.
 */
#include "programs/common/safe_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace NavmarkCli {

namespace {

namespace fs = std::filesystem;

std::string Reason(int nErrno) {
    return std::strerror(nErrno);
}

// Owns one file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int nFd) : m_nFd(nFd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return m_nFd; }
    // Can be called repeatedly: the descriptor is forgotten even if close fails, so the destructor
    // cannot close a number that has since been reused.
    int Close() {
        const int nResult = m_nFd >= 0 ? ::close(m_nFd) : 0;
        m_nFd = -1;
        return nResult;
    }

private:
    int m_nFd;
};

} // namespace

fs::path WriteTemporaryBeside(InterruptCleanup& cleanup, const fs::path& pathTarget,
                              std::string_view strBytes) {
    // A bare name such as "a.txt" has no parent path, so the current folder stands in.
    const fs::path pathFolder =
        pathTarget.parent_path().empty() ? fs::path(".") : pathTarget.parent_path();
    std::string strTemplate = (pathFolder / ".navmark-XXXXXX").string();
    FileDescriptor out(cleanup.MakeTemporary(strTemplate));
    if (out.Get() < 0) {
        throw WriteError("cannot write in " + pathFolder.string() + ": " + Reason(errno));
    }
    // Taken only now, since MakeTemporary puts the real name into strTemplate.
    const fs::path pathTemporary = strTemplate;
    // A file replaced keeps its permissions (not its set-id bits); a new one is 0644.
    mode_t nMode = 0644;
    if (struct stat existing{};
        ::stat(pathTarget.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        nMode = existing.st_mode & 0777;
    }
    try {
        while (!strBytes.empty()) {
            const ssize_t nWritten = ::write(out.Get(), strBytes.data(), strBytes.size());
            if (nWritten < 0 && errno == EINTR) {
                continue;
            }
            if (nWritten < 0) {
                throw WriteError("cannot write " + pathTarget.string() + ": " + Reason(errno));
            }
            // write may take fewer bytes than offered: 4096 of 10000 leaves 5904 for the next
            // round.
            strBytes.remove_prefix(static_cast<std::size_t>(nWritten));
        }
        // Close is checked too, because some write errors are reported only there.
        if (::fchmod(out.Get(), nMode) != 0 || out.Close() != 0) {
            throw WriteError("cannot write " + pathTarget.string() + ": " + Reason(errno));
        }
    } catch (...) {
        out.Close();
        cleanup.Discard(pathTemporary);
        throw;
    }
    return pathTemporary;
}

void WriteFileSafely(const fs::path& pathTarget, std::string_view strBytes) {
    InterruptCleanup cleanup;
    const fs::path pathTemporary = WriteTemporaryBeside(cleanup, pathTarget, strBytes);
    if (cleanup.MoveIntoPlace(pathTemporary, pathTarget) != 0) {
        // Saved first, as Discard may change errno.
        const int nErrno = errno;
        cleanup.Discard(pathTemporary);
        throw WriteError("cannot write " + pathTarget.string() + ": " + Reason(nErrno));
    }
}

} // namespace NavmarkCli
