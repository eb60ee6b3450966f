// The account of live BSTRs kept by the string services, for tests and diagnostics.
#pragma once

#include "navmark_platform/export.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace NavmarkPlatform {

struct BstrAccountState {
    std::size_t nLive = 0;        // strings allocated and not yet freed
    std::uint64_t nAllocated = 0; // strings allocated since the process started
    std::uint64_t nFreed = 0;     // strings freed since the process started
    std::uint64_t nBadFrees = 0;  // frees of a pointer that was no live BSTR
};

NAVMARK_PLATFORM_API BstrAccountState GetBstrAccount();

// Returns and forgets the messages recorded for bad frees (a double free, a foreign pointer).
NAVMARK_PLATFORM_API std::vector<std::string> TakeBadFreeReports();

// True when the pointer is a live BSTR of this account.
NAVMARK_PLATFORM_API bool IsLiveBstr(const void* p);

} // namespace NavmarkPlatform
