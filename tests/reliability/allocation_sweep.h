// The allocation-failure sweep: scans a page once with every allocation counted, then once for
// every allocation of that scan with it failing. Each scan must end (normally, or with
// std::bad_alloc out of the scan call) and leave no object, reference or string behind.
// Needs the failing allocator (failing_allocator.cpp) linked into the program.
#pragma once

#include "tests/reliability/scanner.h"
#include "tests/reliability/sweep.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NavmarkReliability {

struct AllocationTally {
    std::uint64_t nPoints = 0;      // allocations of the clean scan, each failed once
    std::uint64_t nSurvived = 0;    // failed scans that ended and left nothing
    std::uint64_t nOutOfMemory = 0; // of those, the scans that reported std::bad_alloc
    std::vector<std::string> vecFailures;

    AllocationTally& operator+=(const AllocationTally& other);
};

AllocationTally SweepAllocationFailures(const PageSource& source,
                                        const ScannerFactory& makeScanner);

} // namespace NavmarkReliability
