// File addresses: the file: address of a path, the path of a file: address, and the root
// folder that frames of file pages may come from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace NavmarkChromium {

// The file: address of a path (made absolute first).
std::string FileAddressOf(const std::filesystem::path& path);

// The local path that a file: address names (percent-decoding undone), or null when the
// address is no file: address on this machine.
std::optional<std::filesystem::path> FilePathOf(std::string_view strAddress);

// True when the file that path names lies in the folder pathRoot or below it, after symbolic
// links and dot segments of both are resolved.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& pathRoot);

} // namespace NavmarkChromium
