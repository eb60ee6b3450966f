// Process-wide account of the live Chromium-backed browser objects.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace NavmarkChromium {

std::size_t LiveObjectCount();
// One line per live object: what it is and how many references it holds.
std::vector<std::string> DescribeLiveObjects();

} // namespace NavmarkChromium
