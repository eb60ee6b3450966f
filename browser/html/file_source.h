// How the loader reaches files: an interface, so that tests can watch every file it opens.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace NavmarkBrowser {

struct FileRead {
    std::optional<std::string> optBytes; // null: the file could not be read
    std::string strError;                // why not ("No such file or directory", ...)
    bool bMissing = false;               // there is no such file
};

class FileSource {
public:
    virtual ~FileSource() = default;

    // Where the path really leads, symbolic links resolved, without opening anything; null
    // when nothing is there.
    virtual std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path) = 0;
    virtual bool IsFolder(const std::filesystem::path& path) = 0;
    // The whole content of a regular file.
    virtual FileRead Read(const std::filesystem::path& path) = 0;
};

// The machine's file system. Read never blocks (a named pipe is refused, not opened for
// good) and refuses files larger than the HTML parser takes (4 GiB).
class DiskFileSource final : public FileSource {
public:
    std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path) override;
    bool IsFolder(const std::filesystem::path& path) override;
    FileRead Read(const std::filesystem::path& path) override;
};

} // namespace NavmarkBrowser
