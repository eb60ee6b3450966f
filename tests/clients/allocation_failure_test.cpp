// Memory running out inside the shipped library: for every allocation of a facade's creation
// and of a scan in turn, the client's call ends normally or with std::bad_alloc, holding
// nothing, and the facade works normally afterwards. The library's allocations go through this
// program's failing allocator (tests/support); that is so where the library shares the client's
// runtime (not for the Windows DLL, whose runtime is linked in).
#include "browser/memory/accounting.h"
#include "browser/memory/page.h"
#include "facade/navmark_managed_cpp.h"
#include "tests/support/failing_allocator.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <vector>

namespace {

using NavmarkIEHelper::NavmarkManagedCpp;

// Runs call with the n-th allocation failing, for n = 0, 1, ... until the call makes fewer
// than n allocations; a failure that leaves the call must be std::bad_alloc (the in-memory
// browser may also answer a failed allocation with an error code, which the engine passes
// over). Checks after every call; returns how many calls ended with std::bad_alloc.
template <class Call, class Check>
int SweepAllocations(const Call& call, const Check& checkAfterCall) {
    int nFailed = 0;
    for (long nAllocation = 0;; ++nAllocation) {
        NavmarkTestSupport::ArmAllocator(static_cast<std::uint64_t>(nAllocation) + 1);
        try {
            call();
        } catch (const std::bad_alloc&) {
            ++nFailed;
        }
        const bool bReached = NavmarkTestSupport::AllocationFailed();
        NavmarkTestSupport::DisarmAllocator();
        checkAfterCall(nAllocation);
        if (!bReached) {
            return nFailed;
        }
        if (nAllocation > 100000) {
            ADD_FAILURE() << "the call never ends without a failure";
            return nFailed;
        }
    }
}

TEST(AllocationFailure, OfAFacadesCreationReachesTheClientAsBadAlloc) {
    std::unique_ptr<NavmarkManagedCpp> pFacade;
    const int nFailed =
        SweepAllocations([&] { pFacade = std::make_unique<NavmarkManagedCpp>(); }, [](long) {});
    EXPECT_GT(nFailed, 0);
    ASSERT_NE(pFacade, nullptr);
    EXPECT_EQ(pFacade->GetLinkInfoEx(0), nullptr);
}

TEST(AllocationFailure, OfAScanReachesTheClientAsBadAllocWithNothingHeld) {
    // Every kind of string the scan makes: a link's text, an empty text box's label, the status
    // texts of a browser, and a frame's document.
    NavmarkBrowser::Page page;
    page.Top().AddLink(OLESTR("first"), OLESTR("http://example.test/1"));
    page.Top().AddForm().AddInput(OLESTR("text"));
    page.Top().AddForm();
    page.Top().AddFrame().AddLink(std::nullopt, OLESTR("http://example.test/2"));
    NavmarkManagedCpp facade;
    struct StepCount {
        void OnStep(NavmarkManagedCpp&, NavmarkManagedCpp::ProgressStepEventArgs&) { ++nSteps; }
        int nSteps = 0;
    } steps;
    facade.add_ProgressStepEvent(
        NavmarkManagedCpp::ProgressStepEventHandler(&steps, &StepCount::OnStep));
    const auto scan = [&] {
        steps.nSteps = 0;
        const auto pBrowser = page.Browser();
        const auto pDocument = page.Document();
        facade.ScanIEDocument(pBrowser.Get(), pDocument.Get(), 10);
    };
    const int nFailed = SweepAllocations(scan, [](long nAllocation) {
        EXPECT_EQ(NavmarkBrowser::LiveObjectCount(), 0u) << "allocation " << nAllocation;
    });
    EXPECT_GT(nFailed, 0);
    EXPECT_EQ(steps.nSteps, 5) << "the steps of the scan that got through: a link, a form with "
                                  "one element (two), an empty form (one), the frame's link";
}

} // namespace
