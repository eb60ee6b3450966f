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
    // The same for a file inside the folder pathRoot (both real paths), opened so that nothing
    // outside pathRoot is read even where a link is swapped in while it opens. The default
    // reads path as it is (for sources without links).
    virtual FileRead ReadBeneath(const std::filesystem::path& pathRoot,
                                 const std::filesystem::path& path) {
        (void)pathRoot;
        return Read(path);
    }
};

// The machine's file system. Read never blocks (a named pipe is refused, not opened for
// good) and refuses files larger than nMaxBytes without reading them.
class DiskFileSource final : public FileSource {
public:
    explicit DiskFileSource(std::size_t nMaxBytes = kMaxParserBytes) : m_nMaxBytes(nMaxBytes) {}

    std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path) override;
    bool IsFolder(const std::filesystem::path& path) override;
    FileRead Read(const std::filesystem::path& path) override;
    // The kernel resolves the path beneath the root (openat2 with RESOLVE_BENEATH; where the
    // kernel lacks it, a walk from the root that follows no symbolic link), so a link swapped
    // in after the loader's check cannot lead outside.
    FileRead ReadBeneath(const std::filesystem::path& pathRoot,
                         const std::filesystem::path& path) override;

    // The most the HTML parser takes (4 GiB less one byte).
    static constexpr std::size_t kMaxParserBytes = 0xFFFFFFFEu;

private:
    FileRead ReadOpened(int nFd) const;

    std::size_t m_nMaxBytes;
};

} // namespace NavmarkBrowser
