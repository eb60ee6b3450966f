#include "browser/html/file_source.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace NavmarkBrowser {

namespace {

// Owns one open file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int nFd) : m_nFd(nFd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_nFd >= 0) {
            ::close(m_nFd);
        }
    }
    int Get() const { return m_nFd; }

private:
    int m_nFd;
};

FileRead Failure(int nErrno) {
    FileRead read;
    read.strError = std::strerror(nErrno);
    read.bMissing = nErrno == ENOENT || nErrno == ENOTDIR;
    return read;
}

FileRead Failure(std::string strError) {
    FileRead read;
    read.strError = std::move(strError);
    return read;
}

} // namespace

std::optional<std::filesystem::path> DiskFileSource::RealPath(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path pathReal = std::filesystem::canonical(path, error);
    if (error) {
        return std::nullopt;
    }
    return pathReal;
}

bool DiskFileSource::IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

FileRead DiskFileSource::Read(const std::filesystem::path& path) {
    // Non-blocking, so that opening a named pipe returns at once; the type check refuses it.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0) {
        return Failure(errno);
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return Failure(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return Failure(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return Failure("not a regular file");
    }
    if (static_cast<unsigned long long>(status.st_size) >=
        std::numeric_limits<unsigned int>::max()) {
        return Failure("too large for the HTML parser (4 GiB or more)");
    }
    std::string strBytes;
    strBytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t nRead = ::read(file.Get(), buffer, sizeof buffer);
        if (nRead < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failure(errno);
        }
        if (nRead == 0) {
            break;
        }
        strBytes.append(buffer, static_cast<std::size_t>(nRead));
        if (strBytes.size() >= std::numeric_limits<unsigned int>::max()) {
            return Failure("too large for the HTML parser (4 GiB or more)");
        }
    }
    FileRead read;
    read.optBytes = std::move(strBytes);
    return read;
}

} // namespace NavmarkBrowser
