// The fault sweep: scans a page once cleanly, then once for every browser call with that call
// faulted (or once for every notification with the subscriber throwing there), and checks each
// scan against the rules model and for anything left behind.
#pragma once

#include "browser/memory/page.h"
#include "tests/reliability/reference_pages.h"
#include "tests/reliability/rules_model.h"
#include "tests/reliability/scanner.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkReliability {

// How to get fresh copies of one page, and how to scan it.
struct PageSource {
    std::string strName;
    std::function<NavmarkBrowser::Page()> build;
    int nMaxItems = 0;
    bool bWithBrowser = true;
};

PageSource SourceOf(const ReferencePage& reference);

struct ScanPlan {
    std::optional<NumberedFault> optCallFault;
    std::optional<std::uint64_t> optThrowAtEvent;
    int nFirstLabel = 0;
};

struct ScanVerdict {
    std::vector<std::string> vecProblems; // empty when the scan kept every promise
    ModelOutcome model;                   // what the rules said
    std::uint64_t nCalls = 0;             // browser calls the scan made
    std::vector<NavmarkBrowser::CallRecord> vecCalls;
    std::int64_t nReferencesLeft = 0;
    std::int64_t nStringsLeft = 0;
    bool Passed() const { return vecProblems.empty(); }
};

// Scans the page (freshly built: the model reads it before the scan changes it) with the
// scanner and checks the result, the leftovers and the browser calls against the rules.
ScanVerdict CheckedScan(NavmarkBrowser::Page& page, const PageSource& source, Scanner& scanner,
                        const ScanPlan& plan);

enum class FaultKind { FailureResult, NullResult };
const char* FaultKindName(FaultKind kind);

struct SweepTally {
    std::uint64_t nCleanCalls = 0;  // browser calls of the clean scan
    std::uint64_t nCleanEvents = 0; // notifications of the clean scan
    std::uint64_t nScans = 0;       // scans run, clean ones included
    std::uint64_t nFaultsInjected = 0;
    std::uint64_t nFaultsSurvived = 0; // faulted scans that kept every promise
    std::int64_t nReferencesLeft = 0;  // summed over every scan
    std::int64_t nStringsLeft = 0;
    std::vector<std::string> vecFailures; // one line per faulted scan that failed

    SweepTally& operator+=(const SweepTally& other);
};

// Faults every call of a clean scan in turn; a null result only where the call has an
// out-parameter.
SweepTally SweepCallFaults(const PageSource& source, const ScannerFactory& makeScanner,
                           FaultKind kind);

// Throws from the subscriber at every notification of a clean scan in turn; after each, the
// same scanner must scan a fresh copy of the page cleanly.
SweepTally SweepThrowingSubscriber(const PageSource& source, const ScannerFactory& makeScanner);

} // namespace NavmarkReliability
