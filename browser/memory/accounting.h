// Process-wide account of the in-memory browser's live objects and references.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace NavmarkBrowser {

std::size_t LiveObjectCount();
std::size_t LiveReferenceCount();
// One line per live object: what it is and how many references it holds.
std::vector<std::string> DescribeLiveObjects();

} // namespace NavmarkBrowser
