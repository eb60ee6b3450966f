// A scan's beginning and end: refused documents, exceptions out of callbacks, nested scans.
#include "browser/memory/accounting.h"
#include "engine_test_support.h"

#include <stdexcept>

namespace EngineTest {
namespace {

// Exposes the engine's scan state.
class InspectableEngine : public TestableEngine {
public:
    // The tests read this after a scan has returned or thrown and expect false, because the engine
    // must hold the browser no longer than the scan itself.
    bool HoldsBrowser() const { return static_cast<bool>(m_pWebBrowser2); }
    int ProgressValue() const { return m_nProgressValue; }
    int MaxItems() const { return m_nMaxItems; }
};

// Each link gives one item and one progress step, so a page built with 3 links is expected to end
// at progress value 3.
NavmarkBrowser::Page PageOfLinks(int nLinks) {
    NavmarkBrowser::Page page;
    for (int i = 0; i < nLinks; ++i) {
        page.Top().AddLink(OLESTR("link"), OLESTR("http://x/"));
    }
    return page;
}

TEST(ScanLifecycle, ProgressValueCountsTheStepsAndBrowserIsReleased) {
    NavmarkBrowser::Page page = PageOfLinks(3);
    InspectableEngine engine;
    Scan(engine, page, 7);
    EXPECT_EQ(engine.ProgressValue(), 3);
    // The maximum is kept as the caller passed it: 7 stays 7 although the page gave just 3 items.
    EXPECT_EQ(engine.MaxItems(), 7);
    EXPECT_FALSE(engine.HoldsBrowser());
}

TEST(ScanLifecycle, DocumentWithoutDocumentInterfaceChangesNothing) {
    NavmarkBrowser::Page page = PageOfLinks(3);
    InspectableEngine engine;
    Scan(engine, page, 7);

    NavmarkBrowser::Page other = PageOfLinks(1);
    // The first scan left 3 items, progress 3 and maximum 7. The refused one has to stop before it
    // resets any of these, so 99 must not show up as the maximum.
    other.Top().faults.SetQuery(IID_IHTMLDocument2, NavmarkBrowser::Fault::Fail(E_NOINTERFACE));
    // Attached after the first scan, so that whatever it records can come from the refused scan
    // alone.
    Recorder recorder(engine);
    Scan(engine, other, 99);
    EXPECT_EQ(other.CallCount(), 1u) << "only the document was asked, not the browser";
    EXPECT_EQ(Items(engine).size(), 3u);
    EXPECT_EQ(engine.ProgressValue(), 3);
    EXPECT_EQ(engine.MaxItems(), 7);
    EXPECT_TRUE(recorder.vecItems.empty());
    EXPECT_TRUE(recorder.vecProgress.empty());
}

TEST(ScanLifecycle, NullDocumentReturnsZeroAndTouchesNothing) {
    NavmarkBrowser::Page page = PageOfLinks(2);
    InspectableEngine engine;
    Scan(engine, page, 2);
    // Clears the calls made by the first scan, so the zero expected below speaks for the null
    // document alone.
    page.ResetCallCount();
    const auto pBrowser = page.Browser();
    EXPECT_EQ(engine.ScanIEDocument(pBrowser.Get(), nullptr, 5), 0);
    EXPECT_EQ(page.CallCount(), 0u);
    EXPECT_EQ(Items(engine).size(), 2u);
    EXPECT_EQ(engine.MaxItems(), 2);
}

TEST(ScanLifecycle, ThrowingCallbackLeavesTheScanAndReleasesEverything) {
    NavmarkBrowser::Page page;
    page.Top().AddForm().AddInput(OLESTR("text"));
    page.Top().AddFrame().AddLink(OLESTR("framed"), OLESTR("http://x/"));
    InspectableEngine engine;
    {
        Recorder recorder(engine);
        // Throws on the first item, the form's input. The top document's own items come before its
        // frames, so the framed link is not reached and one item remains.
        recorder.onItem = [](int) { throw std::runtime_error("subscriber failed"); };
        EXPECT_THROW(Scan(engine, page, 10), std::runtime_error);
    }
    EXPECT_FALSE(engine.HoldsBrowser());
    EXPECT_EQ(NavmarkBrowser::LiveObjectCount(), 0u);
    EXPECT_EQ(Items(engine).size(), 1u) << "the item was appended before it was announced";

    Recorder recorder(engine);
    Scan(engine, page, 10);
    EXPECT_EQ(Items(engine).size(), 2u) << "the engine scans normally afterwards";
    // Steps and items are separate counts: this page gives two items but three steps.
    EXPECT_EQ(recorder.vecProgress.size(), 3u);
}

TEST(ScanLifecycle, ThrowingProgressCallbackAlsoLeavesCleanly) {
    NavmarkBrowser::Page page = PageOfLinks(3);
    InspectableEngine engine;
    Recorder recorder(engine);
    recorder.onProgress = [](int nCurrent, int) {
        // Of three steps the second throws. Its status text is already set by then and the third
        // step is not reached, which leaves two texts.
        if (nCurrent == 2) {
            throw std::runtime_error("progress failed");
        }
    };
    EXPECT_THROW(Scan(engine, page, 3), std::runtime_error);
    EXPECT_FALSE(engine.HoldsBrowser());
    EXPECT_EQ(page.StatusTexts().size(), 2u) << "the text of the step came before its callback";
}

TEST(ScanLifecycle, ScanFromInsideItsOwnCallbackIsRefused) {
    NavmarkBrowser::Page page = PageOfLinks(2);
    NavmarkBrowser::Page nested = PageOfLinks(5);
    InspectableEngine engine;
    Recorder recorder(engine);
    // Runs for both items of the outer scan, so the nested call is refused twice. Had it been let
    // in, it would have disturbed the outer scan's items and progress, which are checked below.
    recorder.onItem = [&](int) {
        const auto pDocument = nested.Document();
        const auto pBrowser = nested.Browser();
        EXPECT_EQ(engine.ScanIEDocument(pBrowser.Get(), pDocument.Get(), 5), 0);
    };
    Scan(engine, page, 2);
    EXPECT_EQ(nested.CallCount(), 0u);
    EXPECT_EQ(recorder.vecItems, (std::vector<int>{0, 1}));
    EXPECT_EQ(Items(engine).size(), 2u);
    EXPECT_EQ(engine.ProgressValue(), 2);
    EXPECT_EQ(page.StatusTexts().size(), 2u);
}

TEST(ScanLifecycle, TwoEnginesScanIndependently) {
    NavmarkBrowser::Page page = PageOfLinks(2);
    InspectableEngine first;
    InspectableEngine second;
    Scan(first, page, 2);
    // The temporary page is gone when this statement ends, yet the item is still counted
    // afterwards. The first engine's items are read after this scan, so state shared between
    // engines would show.
    Scan(second, PageOfLinks(1), 1);
    EXPECT_EQ(Items(first).size(), 2u);
    EXPECT_EQ(Items(second).size(), 1u);
}

} // namespace
} // namespace EngineTest
