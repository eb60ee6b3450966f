// Faults on chosen operations and on the n-th call, and the record of calls.
#include "browser/memory/page.h"
#include "com/owned_bstr.h"
#include "engine/navmark_cpp.h"

#include <gtest/gtest.h>

using NavmarkEngine::ComPtr;
using NavmarkEngine::OwnedBstr;
using NavmarkEngine::QueryAs;

namespace {

using NavmarkBrowser::Fault;
using NavmarkBrowser::Operation;

// Queries the document for IHTMLDocument2 on the way, so it has to run before a fault is set on
// that query. The returned pointer holds its own reference after the document's is released.
ComPtr<IHTMLElement> BodyOf(const NavmarkBrowser::Page& page) {
    const auto pDocument = QueryAs<IHTMLDocument2>(page.Document().Get(), IID_IHTMLDocument2);
    ComPtr<IHTMLElement> pBody;
    pDocument->get_body(pBody.Put());
    return pBody;
}

// An injected failure differs from the document's ordinary refusal of an interface, which sets the
// out parameter to null.
TEST(FaultInjection, FailureLeavesTheOutParameterUntouched) {
    NavmarkBrowser::Page page;
    page.Top().pBody->faults.Set(Operation::get_tagName, Fault::Fail(E_ACCESSDENIED));
    const auto pBody = BodyOf(page);
    OLECHAR chMarker = OLESTR('x');
    // A raw BSTR instead of an OwnedBstr, because the marker is a local variable and must not be
    // freed as a string.
    BSTR bstr = &chMarker;
    EXPECT_EQ(pBody->get_tagName(&bstr), E_ACCESSDENIED);
    EXPECT_EQ(bstr, &chMarker);
}

TEST(FaultInjection, NullResultSucceedsWithNothing) {
    NavmarkBrowser::Page page;
    page.Top().pBody->faults.Set(Operation::get_tagName, Fault::NullResult());
    const auto pBody = BodyOf(page);
    // Set after BodyOf, which needs this very query to give a real document.
    page.Top().faults.SetQuery(IID_IHTMLDocument2, Fault::NullResult());
    OwnedBstr bstrTag;
    EXPECT_EQ(pBody->get_tagName(bstrTag.Put()), S_OK);
    EXPECT_FALSE(bstrTag);
    void* pv = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(page.Document()->QueryInterface(IID_IHTMLDocument2, &pv), S_OK);
    EXPECT_EQ(pv, nullptr);
}

TEST(FaultInjection, NthCallOfAScanTakesTheFault) {
    NavmarkBrowser::Page page;
    page.Top().AddLink(OLESTR("a"), OLESTR("h"));
    NavmarkCpp engine;
    const auto pBrowser = page.Browser();
    const auto pDocument = page.Document();
    // The browser and document were fetched above, so counting starts with the scan's own first
    // call.
    page.ResetCallCount();
    page.RecordCalls(true);
    engine.ScanIEDocument(pBrowser.Get(), pDocument.Get(), 1);
    const auto nCalls = page.CallCount();
    ASSERT_EQ(page.Calls().size(), nCalls);
    EXPECT_EQ(page.Calls()[0].op, Operation::QueryInterface);
    EXPECT_EQ(page.Calls()[0].strObject, "document ");

    // Fail the call that reads the link's inner text: the link becomes a Ref item.
    std::uint64_t nInnerText = 0;
    for (std::size_t i = 0; i < page.Calls().size(); ++i) {
        if (page.Calls()[i].op == Operation::get_innerText) {
            // Calls() counts from 0 and FaultCall from 1, so the call at index k is number k + 1.
            // Without a break, the last match wins.
            nInnerText = i + 1;
        }
    }
    ASSERT_NE(nInnerText, 0u);
    page.ClearRecords();
    // The number found in the first scan names the same call in the second scan only if counting
    // starts afresh.
    page.ResetCallCount();
    page.FaultCall(nInnerText, Fault::Fail());
    engine.ScanIEDocument(pBrowser.Get(), pDocument.Get(), 1);
    ASSERT_NE(engine.GetLinkInfoEx(0), nullptr);
    EXPECT_EQ(engine.GetLinkInfoEx(0)->m_kind, LinkKindEnum::Ref);
    // The faulted call still counts as one, so the difference of two comes from the extra calls
    // alone.
    EXPECT_EQ(page.CallCount(), nCalls + 2)
        << "the Ref path asks for the anchor and reads its address";
}

} // namespace
