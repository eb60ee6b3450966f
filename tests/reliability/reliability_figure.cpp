// Prints the fault sweep's totals for the reliability figure: faults injected and survived, and the
// references and strings left behind, over every reference page and every scanner. With
// --check docs/reliability.md it also checks that the page shows the same figure.
#include "tests/reliability/allocation_sweep.h"
#include "tests/reliability/sweep.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using NavmarkReliability::FaultKind;
using NavmarkReliability::SweepTally;

struct Scanners {
    const char* pszName;
    NavmarkReliability::ScannerFactory makeScanner;
};

} // namespace

// Runs the sweeps for each pair of scanner and reference page, prints the totals and turns them
// into the exit status. Allocation failures have a tally of their own and are not part of the
// browser fault totals.
int main(int argc, char** argv) {
    const Scanners arrayScanners[] = {
        {"engine", NavmarkReliability::MakeEngineScanner},
        {"facade", NavmarkReliability::MakeFacadeScanner},
    };
    SweepTally total;
    // Index 0 holds failure results, 1 null results and 2 throwing subscribers; the first printed
    // line reads them in this order.
    SweepTally byKind[3];
    NavmarkReliability::AllocationTally allocations;
    for (const auto& scanners : arrayScanners) {
        for (const auto& reference : NavmarkReliability::ReferencePages()) {
            const auto source = NavmarkReliability::SourceOf(reference);
            allocations +=
                NavmarkReliability::SweepAllocationFailures(source, scanners.makeScanner);
            byKind[0] += SweepCallFaults(source, scanners.makeScanner, FaultKind::FailureResult);
            byKind[1] += SweepCallFaults(source, scanners.makeScanner, FaultKind::NullResult);
            byKind[2] += SweepThrowingSubscriber(source, scanners.makeScanner);
        }
    }
    for (const auto& tally : byKind) {
        total += tally;
    }
    std::string strScanners;
    for (const auto& scanners : arrayScanners) {
        // Joins the names to "engine and the facade", which completes "through the" in the line
        // printed below.
        strScanners += std::string(strScanners.empty() ? "" : " and the ") + scanners.pszName;
    }
    // The figure's lines, each printed and kept; with --check FILE, FILE must hold each one as
    // a line of its own (the page's figure is what this program prints).
    std::vector<std::string> vecLines;
    // The values pass through a C variadic call unchecked, so each must have exactly the type its
    // conversion names; hence the casts and c_str() at the calls. At most 511 characters fit, and
    // a longer line would be cut and lose its newline.
    const auto Line = [&vecLines](const char* pszFormat, auto... values) {
        char szLine[512];
        std::snprintf(szLine, sizeof szLine, pszFormat, values...);
        std::fputs(szLine, stdout);
        vecLines.emplace_back(szLine);
    };
    Line("browser faults injected: %llu (%llu failure results, %llu null results, %llu "
         "throwing subscribers; %zu reference pages, through the %s)\n",
         static_cast<unsigned long long>(total.nFaultsInjected),
         static_cast<unsigned long long>(byKind[0].nFaultsInjected),
         static_cast<unsigned long long>(byKind[1].nFaultsInjected),
         static_cast<unsigned long long>(byKind[2].nFaultsInjected),
         NavmarkReliability::ReferencePages().size(), strScanners.c_str());
    Line("browser faults survived: %llu\n", static_cast<unsigned long long>(total.nFaultsSurvived));
    Line("allocation failures injected: %llu (every allocation of every scan above)\n",
         static_cast<unsigned long long>(allocations.nPoints));
    Line("allocation failures survived: %llu (%llu of them reported out of memory)\n",
         static_cast<unsigned long long>(allocations.nSurvived),
         static_cast<unsigned long long>(allocations.nOutOfMemory));
    Line("references left: %lld\n", static_cast<long long>(total.nReferencesLeft));
    Line("strings left: %lld\n", static_cast<long long>(total.nStringsLeft));
    // Failures are printed directly and not through Line, so the checked file is not expected to
    // hold them.
    for (const auto& strFailure : total.vecFailures) {
        std::printf("failed: %s\n", strFailure.c_str());
    }
    for (const auto& strFailure : allocations.vecFailures) {
        std::printf("failed: %s\n", strFailure.c_str());
    }
    bool bInStep = true;
    // Without exactly these arguments nothing is compared and bInStep stays true.
    if (argc == 3 && std::string(argv[1]) == "--check") {
        std::ifstream file(argv[2]);
        std::set<std::string> setFileLines;
        for (std::string strLine; std::getline(file, strLine);) {
            // getline drops the newline that the kept lines end with, so it is put back for the
            // comparison. A file that cannot be opened gives an empty set, and every line is then
            // reported as missing. Order and additional lines in the file do not matter.
            setFileLines.insert(strLine + "\n");
        }
        // Goes on after a mismatch, so one run names every line that has to be updated.
        for (const std::string& strLine : vecLines) {
            if (!setFileLines.contains(strLine)) {
                std::printf("not in %s: %s", argv[2], strLine.c_str());
                bInStep = false;
            }
        }
    }
    // The status is 0 only when all five conditions hold. The leftovers are compared with zero and
    // not tested for being positive, so a negative sum, from something released too often, fails
    // as well.
    return bInStep && total.vecFailures.empty() && allocations.vecFailures.empty() &&
                   total.nReferencesLeft == 0 && total.nStringsLeft == 0
               ? 0
               : 1;
}
