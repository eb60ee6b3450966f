// Where a frame's address leads: an empty page, a file inside the root folder, or somewhere
// the scan may not read (another domain, as far as the browser is concerned).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace NavmarkBrowser {

struct FrameTarget {
    enum class Where { Blank, File, Refused };

    Where where = Where::Blank;
    std::string strAddress;         // the resolved address; "about:blank" for an empty page
    std::filesystem::path pathFile; // Where::File: the absolute, lexically normal path
    std::string strReason;          // Where::Refused: why
};

// Decides from the address alone, without touching the file system: a missing or empty src
// and about:blank are an empty page; a file: address on this machine whose path stays inside
// pathRoot (absolute and lexically normal) is a file; anything else (another scheme, another
// host, a path outside the root, no address at all) is refused.
FrameTarget LocateFrame(std::string_view strBaseAddress, const std::optional<std::string>& optSrc,
                        const std::filesystem::path& pathRoot);

// True when path (absolute, lexically normal) is pathRoot or lies below it.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& pathRoot);

} // namespace NavmarkBrowser
