// Prints the fault sweep's totals for the README figure: faults injected and survived, and the
// references and strings left behind, over every reference page and every scanner.
#include "tests/reliability/allocation_sweep.h"
#include "tests/reliability/sweep.h"

#include <cstdio>
#include <string>

namespace {

using NavmarkReliability::FaultKind;
using NavmarkReliability::SweepTally;

// Ties a scanner factory to the name printed for it in the summary line.
struct Scanners {
    const char* pszName;
    NavmarkReliability::ScannerFactory makeScanner;
};

} // namespace

int main() {
    const Scanners arrayScanners[] = {
        {"engine", NavmarkReliability::MakeEngineScanner},
        {"facade", NavmarkReliability::MakeFacadeScanner},
    };
    SweepTally total;
    // Indexed by position: 0 holds failure results, 1 null results and 2 throwing subscribers. The
    // loop below and the first printf must keep to this order.
    SweepTally byKind[3];
    NavmarkReliability::AllocationTally allocations;
    for (const auto& scanners : arrayScanners) {
        for (const auto& reference : NavmarkReliability::ReferencePages()) {
            // The settings are made once for each page and scanner pair and shared by all four
            // sweeps, so their counts cover the same scans.
            const auto source = NavmarkReliability::SourceOf(reference);
            allocations +=
                NavmarkReliability::SweepAllocationFailures(source, scanners.makeScanner);
            // The unqualified sweep calls are found through their arguments, whose types live in
            // NavmarkReliability.
            byKind[0] += SweepCallFaults(source, scanners.makeScanner, FaultKind::FailureResult);
            byKind[1] += SweepCallFaults(source, scanners.makeScanner, FaultKind::NullResult);
            byKind[2] += SweepThrowingSubscriber(source, scanners.makeScanner);
        }
    }
    // The total is summed from the three kinds rather than counted separately, so the figures in
    // parentheses add up to it. Allocation failures stay in their own tally.
    for (const auto& tally : byKind) {
        total += tally;
    }
    std::string strScanners;
    for (const auto& scanners : arrayScanners) {
        // The separator carries its own article, so after "through the " the line reads "engine
        // and the facade".
        strScanners += std::string(strScanners.empty() ? "" : " and the ") + scanners.pszName;
    }
    // The counts are cast because %llu needs an unsigned long long whatever integer type the tally
    // uses.
    std::printf("browser faults injected: %llu (%llu failure results, %llu null results, %llu "
                "throwing subscribers; %zu reference pages, through the %s)\n",
                static_cast<unsigned long long>(total.nFaultsInjected),
                static_cast<unsigned long long>(byKind[0].nFaultsInjected),
                static_cast<unsigned long long>(byKind[1].nFaultsInjected),
                static_cast<unsigned long long>(byKind[2].nFaultsInjected),
                NavmarkReliability::ReferencePages().size(), strScanners.c_str());
    std::printf("browser faults survived: %llu\n",
                static_cast<unsigned long long>(total.nFaultsSurvived));
    std::printf("allocation failures injected: %llu (every allocation of every scan above)\n",
                static_cast<unsigned long long>(allocations.nPoints));
    std::printf("allocation failures survived: %llu (%llu of them reported out of memory)\n",
                static_cast<unsigned long long>(allocations.nSurvived),
                static_cast<unsigned long long>(allocations.nOutOfMemory));
    std::printf("references left: %lld\n", static_cast<long long>(total.nReferencesLeft));
    std::printf("strings left: %lld\n", static_cast<long long>(total.nStringsLeft));
    for (const auto& strFailure : total.vecFailures) {
        std::printf("failed: %s\n", strFailure.c_str());
    }
    for (const auto& strFailure : allocations.vecFailures) {
        std::printf("failed: %s\n", strFailure.c_str());
    }
    // The exit status is 0 only when neither sweep recorded a failure and both leftover counts are
    // zero. A leftover reference or string therefore fails the run even when no failure text was
    // recorded, and the failures are printed before this is decided.
    return total.vecFailures.empty() && allocations.vecFailures.empty() &&
                   total.nReferencesLeft == 0 && total.nStringsLeft == 0
               ? 0
               : 1;
}
