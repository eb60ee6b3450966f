// The scan call: the events it raises and their order, the references and registrations it
// holds for its length, missing objects, handler errors and calls made from inside its events.
#include "browser/memory/accounting.h"
#include "facade_test_support.h"
#include "tests/support/compiled_percentages.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace FacadeTest {
namespace {

using NavmarkBrowser::Operation;

// Both subscribers write to the one m_vecLog, so a comparison of the log checks how item and step
// events interleave and not only how many of each came. The handlers are added in the constructor,
// so each test can set onItem or onStep without subscribing again.
class ScanCall : public testing::Test {
protected:
    ScanCall() {
        BuildSamplePage(m_page);
        m_facade.add_AddItemEvent(m_items.ItemHandler());
        m_facade.add_ProgressStepEvent(m_steps.StepHandler());
    }

    // Builds the log that a full scan of the sample page must leave: six items numbered 0 to 5 and
    // seven steps numbered 1 to 7. With nMaxItems 40 it begins {"items", &facade, 0, 0}, {"steps",
    // &facade, 1, 40}.
    std::vector<Received> ExpectedEvents(const NavmarkManagedCpp& facade, int nMaxItems) const {
        // Links and their steps, the text box, the button, the form's step, the embed, and
        // the frame's link.
        std::vector<Received> vec;
        // Raised before use, so steps count from 1 while items count from 0.
        int nStep = 0;
        const auto item = [&](int nItem) { vec.push_back({"items", &facade, nItem, 0}); };
        const auto step = [&] { vec.push_back({"steps", &facade, ++nStep, nMaxItems}); };
        item(0), step(), item(1), step();
        // The second step after item 3 is the form's, which has no item of its own. From here the
        // numbers drift apart: item 4 is followed by step 6.
        item(2), step(), item(3), step(), step();
        item(4), step();
        item(5), step();
        return vec;
    }

    NavmarkBrowser::Page m_page;
    NavmarkManagedCpp m_facade;
    // Declared before the subscribers, which are constructed with it.
    std::vector<Received> m_vecLog;
    Subscriber m_items{"items", m_vecLog};
    Subscriber m_steps{"steps", m_vecLog};
};

// One comparison covers kind, sender, number, maximum and order at once, so an extra, missing or
// swapped event fails it.
TEST_F(ScanCall, RaisesEveryItemAndStepInOrderWithTheFacadeAsSender) {
    EXPECT_EQ(Scan(m_facade, m_page, 40), 0);
    EXPECT_EQ(m_vecLog, ExpectedEvents(m_facade, 40));
    EXPECT_EQ(Descriptors(m_facade), SampleDescriptors());
    EXPECT_EQ(m_page.StatusTexts().size(), static_cast<std::size_t>(nSampleSteps));
}

// Through the library the status texts come at the steps the double quotient gives, whatever
// the x87 precision (the Windows build runs these under 24 and 64 bits too).
class ProgressThroughTheLibrary : public testing::TestWithParam<NavmarkTestSupport::CompiledScan> {
};

// The step handler notes how many status texts the page holds at the moment of each event, so
// entry i of vecTextsSeen belongs to step i + 1. That pins the step at which a text appears, which
// the finished list of texts could not show.
TEST_P(ProgressThroughTheLibrary, WritesEachTextAtTheStepOfTheFormula) {
    const auto& scan = GetParam();
    NavmarkBrowser::Page page;
    // As many links as the scan's maximum, so that the progress runs over the whole range.
    for (int i = 0; i < scan.nMax; ++i) {
        page.Top().AddLink(OLESTR("link"), OLESTR("http://example.test/"));
    }
    NavmarkManagedCpp facade;
    std::vector<Received> vecLog;
    Subscriber steps("steps", vecLog);
    std::vector<std::size_t> vecTextsSeen;
    steps.onStep = [&](NavmarkManagedCpp&, ProgressStepEventArgs&) {
        vecTextsSeen.push_back(page.StatusTexts().size());
    };
    facade.add_ProgressStepEvent(steps.StepHandler());
    Scan(facade, page, scan.nMax);

    EXPECT_EQ(vecTextsSeen, scan.vecTextsAtStep);
    // Fatal on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(page.StatusTexts().size(), scan.vecPercents.size());
    for (std::size_t i = 0; i < scan.vecPercents.size(); ++i) {
        // The longest text here, with 100 % of 150 items, has 39 characters and fits. The text is
        // plain ASCII, so widening it character by character gives the expected wide string.
        char szText[64];
        std::snprintf(szText, sizeof szText, "Navmark : %d %% of %d items processed.",
                      scan.vecPercents[i], scan.nMax);
        EXPECT_EQ(page.StatusTexts()[i], WideString(szText, szText + std::strlen(szText)))
            << "text " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(WholeScans, ProgressThroughTheLibrary,
                         testing::Values(NavmarkTestSupport::CompiledWholeScan<100>(),
                                         NavmarkTestSupport::CompiledWholeScan<150>()));

TEST_F(ScanCall, RegistrationsLastExactlyAsLongAsTheScan) {
    // Starts false, so a scan that raised no item event would fail the test too.
    bool bHeldDuringScan = false;
    // The state has to be read from inside an event, the one place where the test runs while the
    // scan is under way.
    m_items.onItem = [&](NavmarkManagedCpp& sender, AddItemEventArgs&) {
        bHeldDuringScan = FacadeTestAccess::EngineHoldsRegistrations(sender);
    };
    EXPECT_FALSE(FacadeTestAccess::EngineHoldsRegistrations(m_facade));
    Scan(m_facade, m_page);
    EXPECT_TRUE(bHeldDuringScan);
    EXPECT_FALSE(FacadeTestAccess::EngineHoldsRegistrations(m_facade));
}

TEST_F(ScanCall, TakesItsOwnUnknownReferencesBeforeTheEngineStarts) {
    // Switched on just before the scan, so that the first entries belong to the scan call and not
    // to the fixture's set-up.
    m_page.RecordCalls(true);
    Scan(m_facade, m_page);
    const auto& vecCalls = m_page.Calls();
    // Fatal, because the entries below are read by index.
    ASSERT_GE(vecCalls.size(), 3u);
    EXPECT_EQ(vecCalls[0].op, Operation::QueryInterface);
    EXPECT_EQ(vecCalls[0].strObject, "browser");
    EXPECT_EQ(vecCalls[1].op, Operation::QueryInterface);
    EXPECT_NE(vecCalls[1].strObject.find("document"), std::string::npos);
}

// The return value 0 is the same as for a normal scan. The empty log and the missing link 0 are
// what tell the two apart.
TEST_F(ScanCall, DocumentWithoutItsIdentityScansNothing) {
    // Fetched before the fault is set, so the fault can only meet queries made afterwards.
    auto pDocument = m_page.Document();
    m_page.Top().faults.SetQuery(IID_IUnknown, NavmarkBrowser::Fault::Fail(E_NOINTERFACE));
    EXPECT_EQ(m_facade.ScanIEDocument(m_page.Browser().Get(), pDocument.Get(), 40), 0);
    EXPECT_TRUE(m_vecLog.empty());
    EXPECT_EQ(m_facade.GetLinkInfoEx(0), nullptr);
}

TEST_F(ScanCall, NullDocumentIsRefusedBeforeAnythingIsRegistered) {
    bool bRegistered = false;
    m_items.onItem = [&](NavmarkManagedCpp&, AddItemEventArgs&) { bRegistered = true; };
    EXPECT_THROW(m_facade.ScanIEDocument(m_page.Browser().Get(), nullptr, 40),
                 std::invalid_argument);
    // The browser passed in was valid, so a count of zero shows that the refusal comes before any
    // call on the page's objects.
    EXPECT_EQ(m_page.CallCount(), 0u);
    EXPECT_FALSE(FacadeTestAccess::EngineHoldsRegistrations(m_facade));
    EXPECT_TRUE(m_vecLog.empty());
    EXPECT_EQ(Scan(m_facade, m_page), 0) << "the facade scans normally afterwards";
    EXPECT_EQ(Descriptors(m_facade), SampleDescriptors());
}

// The expected events are the same as with a browser: leaving it out costs the status texts and
// nothing else.
TEST_F(ScanCall, NullBrowserScansWithoutStatusText) {
    EXPECT_EQ(m_facade.ScanIEDocument(nullptr, m_page.Document().Get(), 40), 0);
    EXPECT_TRUE(m_page.StatusTexts().empty());
    EXPECT_EQ(m_vecLog, ExpectedEvents(m_facade, 40));
}

TEST_F(ScanCall, PageWithoutItemsRaisesNothing) {
    NavmarkBrowser::Page empty;
    EXPECT_EQ(Scan(m_facade, empty), 0);
    EXPECT_TRUE(m_vecLog.empty());
    EXPECT_EQ(m_facade.GetLinkInfoEx(0), nullptr);
}

// A handler that throws, on the item or on the progress event: the error leaves the scan
// call, nothing stays registered or held, and the next scan runs normally.
class ThrowingHandler : public ScanCall, public testing::WithParamInterface<bool> {};

TEST_P(ThrowingHandler, LeavesAfterWindingUpAndTheFacadeScansAgain) {
    // A type local to this test, so EXPECT_THROW passes only if the handler's own error comes out
    // unchanged, not wrapped or converted.
    struct HandlerError {};
    const bool bOnItem = GetParam();
    bool bThrow = true;
    m_items.onItem = [&](NavmarkManagedCpp&, AddItemEventArgs& args) {
        // The second item, so the scan has already raised item 0 and step 1 when it is cut short.
        // The progress variant throws at step 3, after items 0 to 2.
        if (bOnItem && bThrow && args.ItemIndex() == 1) {
            throw HandlerError{};
        }
    };
    m_steps.onStep = [&](NavmarkManagedCpp&, ProgressStepEventArgs& args) {
        if (!bOnItem && bThrow && args.Value() == 3) {
            throw HandlerError{};
        }
    };
    EXPECT_THROW(Scan(m_facade, m_page), HandlerError);
    EXPECT_FALSE(FacadeTestAccess::EngineHoldsRegistrations(m_facade));
    EXPECT_EQ(NavmarkBrowser::LiveObjectCount(), 0u) << "references left after the error";

    // Both handlers stay installed but no longer throw, so the second scan can run to its end.
    bThrow = false;
    // Drops the events logged up to the error. The comparison below then also shows that the
    // numbering starts again at item 0 and step 1.
    m_vecLog.clear();
    EXPECT_EQ(Scan(m_facade, m_page), 0);
    EXPECT_EQ(m_vecLog, ExpectedEvents(m_facade, 40));
}

INSTANTIATE_TEST_SUITE_P(Facade, ThrowingHandler, testing::Values(true, false),
                         [](const auto& paramInfo) {
                             return paramInfo.param ? "OnItem" : "OnProgressStep";
                         });

// EXPECT_THROW catches each refusal inside the handler, so nothing reaches the outer scan, which
// must still deliver its full list of events and descriptors.
TEST_F(ScanCall, ScanOrDisposalFromItsOwnEventIsRefusedAndTheScanGoesOn) {
    int nRefused = 0;
    m_items.onItem = [&](NavmarkManagedCpp& sender, AddItemEventArgs& args) {
        if (args.ItemIndex() == 2) {
            EXPECT_THROW(Scan(sender, m_page), std::logic_error);
            EXPECT_THROW(sender.Dispose(), std::logic_error);
            // Counts that the checks above were reached at all: one item has index 2, so the count
            // must be exactly 1.
            ++nRefused;
        }
    };
    m_steps.onStep = [&](NavmarkManagedCpp& sender, ProgressStepEventArgs&) {
        EXPECT_THROW(sender.ScanIEDocument(nullptr, nullptr, 1), std::logic_error);
    };
    Scan(m_facade, m_page);
    EXPECT_EQ(nRefused, 1);
    EXPECT_EQ(m_vecLog, ExpectedEvents(m_facade, 40));
    EXPECT_EQ(Descriptors(m_facade), SampleDescriptors());
    EXPECT_TRUE(FacadeTestAccess::HasEngine(m_facade));
}

// The nested scan runs to its end inside the outer scan's first item event, so being busy must be
// a state of each facade and not one shared between them.
TEST_F(ScanCall, HandlerMayScanAndDisposeAnotherFacade) {
    NavmarkManagedCpp other;
    Subscriber otherItems("other", m_vecLog);
    other.add_AddItemEvent(otherItems.ItemHandler());
    NavmarkBrowser::Page small;
    small.Top().AddLink(OLESTR("Only"), OLESTR("h"));
    m_items.onItem = [&](NavmarkManagedCpp&, AddItemEventArgs& args) {
        if (args.ItemIndex() == 0) {
            Scan(other, small);
            other.Dispose();
        }
    };
    Scan(m_facade, m_page);
    // Only an item handler was added to the other facade, so its single link leaves one entry and
    // no step. The log is shared with the outer scan, hence the filter by name.
    const std::vector<Received> vecOther{{"other", &other, 0, 0}};
    EXPECT_EQ(Of(m_vecLog, "other"), vecOther);
    EXPECT_EQ(Descriptors(m_facade), SampleDescriptors());
}

} // namespace
} // namespace FacadeTest
