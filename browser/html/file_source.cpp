/*
 * Reads whole files from disk for the loader, either by a plain path or confined beneath a root
 * folder. Both ways end in one routine that works on the descriptor already opened, so the checks
 * of type and size apply to the very file that is then read, not to whatever the path names by
 * that time. Descriptors are closed by their owner object on every return. Errors come back as a
 * FileRead without bytes, not as exceptions.
 */
#include "browser/html/file_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <linux/openat2.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace NavmarkBrowser {

namespace {

// Owns one open file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int nFd) : m_nFd(nFd) {}
    // Not copyable, because two owners would close the same number twice, and by then it could
    // belong to another file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_nFd >= 0) {
            ::close(m_nFd);
        }
    }
    int Get() const { return m_nFd; }
    // Closes the old descriptor before it takes over the new one; the walk below steps down a
    // folder at a time with it.
    void Reset(int nFd) {
        if (m_nFd >= 0) {
            ::close(m_nFd);
        }
        m_nFd = nFd;
    }

private:
    int m_nFd;
};

FileRead Failure(int nErrno) {
    FileRead read;
    read.strError = std::strerror(nErrno);
    // ENOTDIR counts as missing too: a name in the middle of the path is no folder, so nothing can
    // lie below it.
    read.bMissing = nErrno == ENOENT || nErrno == ENOTDIR;
    return read;
}

FileRead Failure(std::string strError) {
    FileRead read;
    read.strError = std::move(strError);
    return read;
}

FileRead TooLarge(std::size_t nMaxBytes) {
    return Failure(nMaxBytes == DiskFileSource::kMaxParserBytes
                       ? std::string("too large for the HTML parser (4 GiB or more)")
                       : "larger than the limit of " + std::to_string(nMaxBytes) +
                             " bytes per file");
}

} // namespace

std::optional<std::filesystem::path> DiskFileSource::RealPath(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path pathReal = std::filesystem::canonical(path, error);
    // Any error gives null, so a path that may not be searched looks the same as one that does not
    // exist.
    if (error) {
        return std::nullopt;
    }
    return pathReal;
}

bool DiskFileSource::IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

namespace {

// Non-blocking, so that opening a named pipe returns at once; the type check refuses it.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

FileRead OutsideTheRoot() {
    return Failure("a symbolic link leads outside the root folder");
}

// Opens the relative path beneath the folder descriptor one name at a time, following no
// symbolic link; -1 with errno set when it cannot.
int OpenWithoutLinks(int nRoot, const std::filesystem::path& pathRelative) {
    // Works on a duplicate, since each step closes the folder it leaves and the caller still owns
    // nRoot.
    FileDescriptor folder(::fcntl(nRoot, F_DUPFD_CLOEXEC, 0));
    if (folder.Get() < 0) {
        return -1;
    }
    std::vector<std::string> vecNames;
    for (const auto& name : pathRelative) {
        vecNames.push_back(name.string());
    }
    for (std::size_t i = 0; i < vecNames.size(); ++i) {
        const bool bLast = i + 1 == vecNames.size();
        // For "a/b/c.html", "a" and "b" are opened only as places to continue from (O_PATH), and
        // "c.html" is opened for reading.
        const int nFlags =
            bLast ? kReadFlags | O_NOFOLLOW : O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
        const int nNext = ::openat(folder.Get(), vecNames[i].c_str(), nFlags);
        if (nNext < 0 || bLast) {
            return nNext;
        }
        folder.Reset(nNext);
    }
    // Reached only when the path has no names at all, as the last name returns from inside the
    // loop.
    errno = ENOENT;
    return -1;
}

} // namespace

FileRead DiskFileSource::ReadBeneath(const std::filesystem::path& pathRoot,
                                     const std::filesystem::path& path) {
    // Compares names only: "/site/a.html" under "/site" gives "a.html", while "/other/a.html"
    // gives "../other/a.html" and is refused.
    const std::filesystem::path pathRelative = path.lexically_relative(pathRoot);
    if (pathRelative.empty() || pathRelative.is_absolute() || *pathRelative.begin() == "..") {
        return OutsideTheRoot();
    }
    FileDescriptor root(::open(pathRoot.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (root.Get() < 0) {
        return Failure(errno);
    }
    // Fields left at zero matter: openat2 rejects a mode that is not zero when no file is being
    // created.
    open_how how{};
    how.flags = static_cast<std::uint64_t>(kReadFlags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    int nFd = static_cast<int>(
        ::syscall(SYS_openat2, root.Get(), pathRelative.c_str(), &how, sizeof how));
    // EPERM is included because a system call filter, as in some containers, can answer with it
    // instead of ENOSYS.
    if (nFd < 0 && (errno == ENOSYS || errno == EPERM)) {
        nFd = OpenWithoutLinks(root.Get(), pathRelative); // a kernel without openat2
        if (nFd < 0 && errno == ELOOP) {
            return OutsideTheRoot();
        }
    }
    if (nFd < 0) {
        // EXDEV is how RESOLVE_BENEATH reports a path that would leave the root.
        return errno == EXDEV ? OutsideTheRoot() : Failure(errno);
    }
    FileDescriptor file(nFd);
    return ReadOpened(file.Get());
}

FileRead DiskFileSource::Read(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), kReadFlags));
    if (file.Get() < 0) {
        return Failure(errno);
    }
    return ReadOpened(file.Get());
}

FileRead DiskFileSource::ReadOpened(int nFd) const {
    struct stat status {};
    if (::fstat(nFd, &status) != 0) {
        return Failure(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return Failure(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return Failure("not a regular file");
    }
    // A caller's limit can lower the parser's maximum but not raise it.
    const std::size_t nMaxBytes = std::min(m_nMaxBytes, kMaxParserBytes);
    if (static_cast<unsigned long long>(status.st_size) > nMaxBytes) {
        return TooLarge(nMaxBytes);
    }
    std::string strBytes;
    strBytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t nRead = ::read(nFd, buffer, sizeof buffer);
        if (nRead < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failure(errno);
        }
        if (nRead == 0) {
            break;
        }
        // The bytes held never exceed nMaxBytes, so the subtraction cannot wrap. With a limit of
        // 100 and 90 bytes held, a chunk of 10 is taken and one of 11 is refused.
        if (static_cast<std::size_t>(nRead) > nMaxBytes - strBytes.size()) {
            return TooLarge(nMaxBytes); // the file grew while it was read
        }
        strBytes.append(buffer, static_cast<std::size_t>(nRead));
    }
    FileRead read;
    read.optBytes = std::move(strBytes);
    return read;
}

} // namespace NavmarkBrowser
