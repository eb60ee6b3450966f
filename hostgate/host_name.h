// How the gate reduces the executable's path to the file name it compares.
#pragma once

#include <cstddef>

namespace NavmarkHostGate {

// The file name of a path of nLength characters: the text after its last backslash, or the
// whole path when it holds none.
const char* HostFileName(const char* pPath, std::size_t nLength) noexcept;

} // namespace NavmarkHostGate
