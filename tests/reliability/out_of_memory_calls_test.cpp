// Browser calls that run out of memory answer a failure, leave their results empty and throw
// nothing; the string service answers null.
#include "browser/memory/page.h"
#include "com/collection_access.h"
#include "com/owned_bstr.h"
#include "navmark_platform/bstr_account.h"
#include "tests/support/failing_allocator.h"

#include <gtest/gtest.h>

using NavmarkEngine::ComPtr;
using NavmarkEngine::MakeIndexVariant;
using NavmarkEngine::OwnedBstr;
using NavmarkEngine::OwnedVariant;
using NavmarkEngine::QueryAs;

namespace NavmarkReliability {

using NavmarkTestSupport::AllocationFailed;
using NavmarkTestSupport::ArmAllocator;
using NavmarkTestSupport::DisarmAllocator;

namespace {

// Runs call with its allocation number 1, 2, ... failing, until one run makes no allocation
// fail; check sees each run's result.
template <class Call, class Check>
void FailEachAllocation(Call call, Check check) {
    // No count of the call's allocations is needed: the first number past them makes nothing fail
    // and ends the loop. A call with two allocations runs three times, with the first failing,
    // then the second, then none, so check sees the successful result last and what that run
    // leaves behind stays for the caller.
    for (std::uint64_t nFailAt = 1;; ++nFailAt) {
        ArmAllocator(nFailAt);
        HRESULT hr = S_OK;
        bool bThrew = false;
        try {
            hr = call();
        } catch (...) {
            bThrew = true;
        }
        const bool bFailed = AllocationFailed();
        // Disarmed before the expectations, which may allocate themselves and must not meet the
        // failure meant for the call.
        DisarmAllocator();
        EXPECT_FALSE(bThrew) << "allocation " << nFailAt;
        check(hr, bFailed);
        if (!bFailed) {
            return;
        }
    }
}

TEST(OutOfMemoryCalls, FramesItemLeavesAnEmptyResult) {
    NavmarkBrowser::Page page;
    page.Top().AddFrame();
    const auto pDocument = QueryAs<IHTMLDocument2>(page.Document().Get(), IID_IHTMLDocument2);
    ComPtr<IHTMLFramesCollection2> pFrames;
    ASSERT_EQ(pDocument->get_frames(pFrames.Put()), S_OK);
    OwnedVariant varResult;
    FailEachAllocation(
        [&] {
            // Each run starts from an empty variant, so the type checked afterwards is the work of
            // this run alone.
            varResult.Clear();
            VARIANT varIndex = MakeIndexVariant(0);
            return pFrames->item(&varIndex, varResult.Ptr());
        },
        [&](HRESULT hr, bool bFailed) {
            if (bFailed) {
                EXPECT_EQ(hr, E_OUTOFMEMORY);
                EXPECT_EQ(V_VT(varResult.Ptr()), VT_EMPTY);
            } else {
                EXPECT_EQ(hr, S_OK);
                EXPECT_EQ(V_VT(varResult.Ptr()), VT_DISPATCH);
            }
        });
}

TEST(OutOfMemoryCalls, ObjectAndStringResultsStayNull) {
    NavmarkBrowser::Page page;
    page.Top().AddLink(u"a", u"h");
    const auto pDocument = QueryAs<IHTMLDocument2>(page.Document().Get(), IID_IHTMLDocument2);
    ComPtr<IHTMLElement> pBody;
    FailEachAllocation([&] { return pDocument->get_body(pBody.Put()); },
                       [&](HRESULT hr, bool bFailed) {
                           EXPECT_EQ(hr, bFailed ? E_OUTOFMEMORY : S_OK);
                           EXPECT_EQ(static_cast<bool>(pBody), !bFailed);
                       });
    EXPECT_FALSE(page.RanOutOfMemory());
    OwnedBstr bstrTag;
    // pBody is usable here because the sweep above ends with the run in which no allocation
    // failed, and that run filled it.
    FailEachAllocation([&] { return pBody->get_tagName(bstrTag.Put()); },
                       [&](HRESULT hr, bool bFailed) {
                           EXPECT_EQ(hr, bFailed ? E_OUTOFMEMORY : S_OK);
                           EXPECT_EQ(static_cast<bool>(bstrTag), !bFailed);
                           // The page tells that a call ran out of memory.
                           EXPECT_EQ(page.RanOutOfMemory(), bFailed);
                           // Without this the record of a failed run would still stand in the next
                           // one, and the last, successful run would find RanOutOfMemory true.
                           page.ClearRecords();
                       });
    // Taken as a baseline rather than compared with zero, since bstrTag still holds the string of
    // the last tag name run. The refused string must leave the count where it was.
    const auto nLive = NavmarkPlatform::GetBstrAccount().nLive;
    ArmAllocator(1);
    BSTR bstr = SysAllocStringLen(u"text", 4); // its account entry cannot be made
    DisarmAllocator();
    EXPECT_EQ(bstr, nullptr);
    EXPECT_EQ(NavmarkPlatform::GetBstrAccount().nLive, nLive);
}

} // namespace
} // namespace NavmarkReliability
