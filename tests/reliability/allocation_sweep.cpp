/*
 * Repeats a scan on freshly built pages, failing a different allocation each time, and tallies how
 * the runs end. SweepAllocationFailures starts with a scan in which nothing fails; its allocation
 * count sets the number of runs that follow. ScanOnce arms the allocator only around the Scan
 * call, so setting up the page and scanner is neither counted nor made to fail. The live counts
 * are compared after ScanOnce has returned and its locals are gone. Other code must not create or
 * release objects, references or strings during a sweep, or the comparison fails.
 */
#include "tests/reliability/allocation_sweep.h"

#include "browser/memory/accounting.h"
#include "navmark_platform/bstr_account.h"
#include "tests/support/failing_allocator.h"

#include <new>

using NavmarkEngine::ComPtr;

namespace NavmarkReliability {

using NavmarkTestSupport::ArmAllocator;
using NavmarkTestSupport::DisarmAllocator;

namespace {

// A snapshot of the live counts. Equality covers all three, so a leaked string shows even when
// objects and references balance.
struct Alive {
    std::size_t nObjects = 0;
    std::size_t nReferences = 0;
    std::size_t nStrings = 0;

    static Alive Now() {
        return Alive{NavmarkBrowser::LiveObjectCount(), NavmarkBrowser::LiveReferenceCount(),
                     NavmarkPlatform::GetBstrAccount().nLive};
    }
    bool operator==(const Alive&) const = default;
};

enum class Ending { Normal, OutOfMemory, OtherError };

// One scan of a fresh copy of the page, with the allocations of the scan call counted (and
// the one of number optFailAt failing).
Ending ScanOnce(const PageSource& source, const ScannerFactory& makeScanner,
                std::optional<std::uint64_t> optFailAt, std::uint64_t& nAllocations) {
    NavmarkBrowser::Page page = source.build();
    const auto pScanner = makeScanner();
    // A source without a browser passes null as the scan's first argument.
    const auto pBrowser = source.bWithBrowser ? page.Browser() : ComPtr<IUnknown>();
    const auto pDocument = page.Document();
    Ending ending = Ending::Normal;
    ArmAllocator(optFailAt);
    try {
        pScanner->Scan(pBrowser.Get(), pDocument.Get(), source.nMaxItems, std::nullopt);
    } catch (const std::bad_alloc&) {
        ending = Ending::OutOfMemory;
    } catch (...) {
        ending = Ending::OtherError;
    }
    // Both handlers above swallow the exception, so the allocator is disarmed however the scan
    // ended.
    nAllocations = DisarmAllocator();
    return ending;
}

} // namespace

// Adds up the tallies of several sweeps; the other's failure texts go behind those already here.
AllocationTally& AllocationTally::operator+=(const AllocationTally& other) {
    nPoints += other.nPoints;
    nSurvived += other.nSurvived;
    nOutOfMemory += other.nOutOfMemory;
    vecFailures.insert(vecFailures.end(), other.vecFailures.begin(), other.vecFailures.end());
    return *this;
}

AllocationTally SweepAllocationFailures(const PageSource& source,
                                        const ScannerFactory& makeScanner) {
    AllocationTally tally;
    const Alive before = Alive::Now();
    std::uint64_t nClean = 0;
    // The scan runs before the counts are read, as || evaluates its left side first. On failure
    // nPoints stays 0 and no allocation is failed.
    if (ScanOnce(source, makeScanner, std::nullopt, nClean) != Ending::Normal ||
        Alive::Now() != before) {
        tally.vecFailures.push_back(source.strName + ": the clean scan failed");
        return tally;
    }
    tally.nPoints = nClean;
    // Allocations are numbered from 1: a clean scan with three of them leads to runs failing
    // numbers 1, 2 and 3.
    for (std::uint64_t nFailAt = 1; nFailAt <= nClean; ++nFailAt) {
        std::uint64_t nAllocations = 0;
        const Ending ending = ScanOnce(source, makeScanner, nFailAt, nAllocations);
        const bool bLeftNothing = Alive::Now() == before;
        // A scan that copes with the failure and ends normally counts as survived, just like one
        // that reports std::bad_alloc.
        if (ending != Ending::OtherError && bLeftNothing) {
            ++tally.nSurvived;
            tally.nOutOfMemory += ending == Ending::OutOfMemory ? 1 : 0;
        } else {
            // If a run both let another error out and left something behind, only the error is
            // named.
            tally.vecFailures.push_back(
                source.strName + ": allocation " + std::to_string(nFailAt) + " failing " +
                (ending == Ending::OtherError ? "let another error out" : "left something"));
        }
    }
    return tally;
}

} // namespace NavmarkReliability
