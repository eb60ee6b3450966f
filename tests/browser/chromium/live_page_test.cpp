// Writes reach the live page: the labels a scan gives empty text boxes are in the fields
// afterwards, and the status texts are the window's; texts come as the browser renders them.
#include "browser/common/form_control.h"
#include "chromium_test_support.h"
#include "com/collection_access.h"
#include "com/owned_bstr.h"
#include "loopback_server.h"

#include <fstream>

using NavmarkEngine::ComPtr;
using NavmarkEngine::FetchItem;
using NavmarkEngine::OwnedBstr;
using NavmarkEngine::QueryAs;

namespace NavmarkChromiumTest {
namespace {

// The unnamed namespace opened again further down is the same one within this source file, so the
// tests there belong to this fixture too.
class LivePageTest : public ChromiumTest {};

// Labels are given in scan order and run on across documents: empty gets str_a, filled keeps its
// value and uses up no label, second gets str_b, and inner, in the frame, gets str_c.
TEST_F(LivePageTest, LabelWrittenByAScanIsInTheLiveTextBox) {
    LoopbackServer server(PageMap{
        {"/form.html", "<form><input id='empty'><input id='filled' value='kept'>"
                       "<input id='second'></form>"
                       "<iframe src='/frame.html'></iframe>"},
        {"/frame.html", "<form><input id='inner'></form>"},
    });
    const auto vecItems = OpenAndScan(server.Address("/form.html"));
    ASSERT_EQ(vecItems.size(), 4u);

    EXPECT_EQ(Browser().Evaluate("document.getElementById('empty').value"), "str_a");
    EXPECT_EQ(Browser().Evaluate("document.getElementById('filled').value"), "kept");
    EXPECT_EQ(Browser().Evaluate("document.getElementById('second').value"), "str_b");
    // contentDocument can be read here because the frame comes from the same server and so has the
    // page's origin.
    EXPECT_EQ(Browser().Evaluate(
                  "document.querySelector('iframe').contentDocument.getElementById('inner').value"),
              "str_c");
    // Three writes for four text boxes, as the filled one is not written. The last belongs to the
    // frame and carries the frame's address, not that of the page around it.
    ASSERT_EQ(Browser().WrittenValues().size(), 3u);
    EXPECT_EQ(Narrow(Browser().WrittenValues()[2].strValue), "str_c");
    EXPECT_EQ(Browser().WrittenValues()[2].strDocumentAddress, server.Address("/frame.html"));
}

TEST_F(LivePageTest, ValuesOfTypesTheModelDoesNotKnowAreCleanedByTheirTypes) {
    const auto vecItems = OpenAndScan((PagesFolder() / "values.html").string());
    ASSERT_GE(vecItems.size(), 5u);
    // A range and a colour always have a value; the e-mail address loses its blanks, and a
    // number that is none becomes empty. The search field keeps its blanks.
    EXPECT_EQ(vecItems[0].strText, u"50");
    EXPECT_EQ(vecItems[1].strText, u"#000000");
    EXPECT_EQ(vecItems[2].strText, u"a@b.c");
    EXPECT_EQ(vecItems[3].strText, u"");
    EXPECT_EQ(vecItems[4].strText, u"  kept as written ");
}

// A frame whose document never arrives, and one whose document is still streaming when the
// load is given up, are both named in the warning.
enum class SlowFrame { Held, Streaming };

void PrintTo(SlowFrame frame, std::ostream* pStream) {
    *pStream << (frame == SlowFrame::Held ? "held" : "streaming");
}

class UnfinishedFrameTest : public ChromiumTest, public testing::WithParamInterface<SlowFrame> {};

TEST_P(UnfinishedFrameTest, IsNamedAndThePageScannedAsItStands) {
    LoopbackServer server(PageMap{
        {"/index.html", "<a href='/a'>First</a><form><input></form>"
                        "<iframe src='/slow.html'></iframe>"},
        {"/slow.html", "<a href='/b'>Never</a>" + std::string(4096, ' ') + "<p>The end</p>"},
    });
    if (GetParam() == SlowFrame::Held) {
        server.Hold("/slow.html");
    } else {
        server.Stream("/slow.html");
    }
    NavmarkChromium::ChromiumOptions options = TestOptions();
    options.loadTimeout = std::chrono::seconds(2);
    m_pBrowser = std::make_unique<NavmarkChromium::ChromiumBrowser>(options);
    const auto vecItems = OpenAndScan(server.Address("/index.html"));
    ASSERT_GE(vecItems.size(), 2u);
    EXPECT_EQ(vecItems[0].strText, u"First");
    EXPECT_EQ(vecItems[1].strText, u"str_a");
    const std::vector<std::string> vecFailures = Browser().Failures();
    ASSERT_FALSE(vecFailures.empty());
    EXPECT_EQ(vecFailures.front(), "the page " + server.Address("/index.html") +
                                       " did not finish loading in 2 s and was scanned as it "
                                       "stood; frames not loaded: " +
                                       server.Address("/slow.html"));
    ASSERT_TRUE(Browser().Unfinished().has_value());
    EXPECT_EQ(Browser().Unfinished()->strReason, "the page did not finish loading in 2 s");
    EXPECT_EQ(Browser().Unfinished()->vecFrameAddresses,
              std::vector<std::string>{server.Address("/slow.html")});
}

INSTANTIATE_TEST_SUITE_P(LivePage, UnfinishedFrameTest,
                         testing::Values(SlowFrame::Held, SlowFrame::Streaming),
                         [](const testing::TestParamInfo<SlowFrame>& param) {
                             return param.param == SlowFrame::Held ? "NeverAnswered"
                                                                   : "StillStreaming";
                         });

TEST_F(LivePageTest, StatusTextsAreShownAsTheWindowsStatus) {
    Browser().Open((PagesFolder() / "rules.html").string());
    {
        const ComPtr<IUnknown> pBrowser = Browser().Browser();
        const ComPtr<IUnknown> pDocument = Browser().Document();
        // With a limit of 10 items the first status text reports 10 %.
        ScanItems(pBrowser.Get(), pDocument.Get(), 10);
    }
    ASSERT_FALSE(Browser().StatusTexts().empty());
    EXPECT_EQ(Narrow(Browser().StatusTexts().front()), "Navmark : 10 % of 10 items processed.");
    // Each status text replaces the one before it, so after the scan the window holds the last
    // one.
    EXPECT_EQ(Browser().Evaluate("window.status"), Narrow(Browser().StatusTexts().back()));
}

TEST_F(LivePageTest, TextsAreTheRenderedTextWithLineBreaksAsCrLf) {
    const auto vecItems = OpenAndScan((PagesFolder() / "text.html").string());
    // Guards the fixed positions below, the highest of which is 14. They follow the order of the
    // items in text.html, so an item added there has to go at the end.
    ASSERT_GE(vecItems.size(), 16u);
    EXPECT_EQ(vecItems[0].strText, u"Tabs and newlines collapse");
    // The end of a block gives one CR LF, and an empty line gives two in a row, as between y and z
    // further down.
    EXPECT_EQ(vecItems[2].strText, u"Block one\r\nBlock two");
    EXPECT_EQ(vecItems[4].strText, u"BeforeAfter");
    EXPECT_EQ(vecItems[14].strText, u"x\r\ny\r\n\r\nz");
    EXPECT_EQ(KindName(vecItems[12].kind), "Ref");
}

TEST_F(LivePageTest, PageScriptsCannotSeeTheScannersElementRegistry) {
    OpenAndScan((PagesFolder() / "rules.html").string());
    // typeof yields the text "undefined" for a property that does not exist instead of throwing,
    // so the result can be compared directly.
    EXPECT_EQ(Browser().Evaluate("typeof globalThis.__navmark"), "undefined");
}

TEST_F(LivePageTest, ADialogOfThePageDoesNotStopTheScan) {
    // The timer opens the dialog just after the load handler has returned. An open alert blocks
    // the page's scripts until it is answered, so a dialog left standing would stall a scan that
    // needs the page.
    LoopbackServer server(PageMap{
        {"/alert.html", "<a href='x' onclick='alert(1)'>Alerting</a>"
                        "<script>window.onload = () => setTimeout(() => alert('hello'), 0);"
                        "</script>"},
    });
    const auto vecItems = OpenAndScan(server.Address("/alert.html"));
    ASSERT_EQ(vecItems.size(), 1u);
    EXPECT_EQ(Narrow(vecItems[0].strText), "Alerting");
}

} // namespace
} // namespace NavmarkChromiumTest

namespace NavmarkChromiumTest {
namespace {

TEST_F(LivePageTest, AWriteToAFieldThatLeftThePageIsReported) {
    Browser().Open((PagesFolder() / "rules.html").string());
    const ComPtr<IUnknown> pBrowser = Browser().Browser();
    const ComPtr<IUnknown> pDocument = Browser().Document();
    {
        // The model is read now; then the page's own script takes the empty text box away.
        const auto pDocument2 = QueryAs<IHTMLDocument2>(pDocument.Get(), IID_IHTMLDocument2);
        ComPtr<IHTMLElement> pBody;
        ASSERT_EQ(pDocument2->get_body(pBody.Put()), S_OK);
    }
    // The removal has to fall between reading the model and scanning. Done earlier, the model
    // would not contain the field and nothing would be written to it; done after the scan, the
    // write would already have succeeded.
    Browser().Evaluate("document.querySelector('input[name=empty]').remove()");
    const auto vecItems = ScanItems(pBrowser.Get(), pDocument.Get(), 10);
    ASSERT_FALSE(vecItems.empty());
    Browser().Evaluate("1"); // waits until the page has handled every write
    const auto vecFailures = Browser().Failures();
    // The scan writes status texts as well as labels, so exactly one failure means that the other
    // writes were accepted.
    ASSERT_EQ(vecFailures.size(), 1u);
    EXPECT_EQ(vecFailures[0], "a write to the page: Error: the field is gone from the page");
}

// The writes of a scan go out together: one that fails in the page stops none of the others,
// which land in order, and is reported as a single write would be.
TEST_F(LivePageTest, AFailedWriteAmongOthersStopsNone) {
    LoopbackServer server(PageMap{
        {"/form.html", "<form><input id='a'><input id='b'><input id='c'></form>"},
    });
    Browser().Open(server.Address("/form.html"));
    const ComPtr<IUnknown> pBrowser = Browser().Browser();
    const ComPtr<IUnknown> pDocument = Browser().Document();
    {
        const auto pDocument2 = QueryAs<IHTMLDocument2>(pDocument.Get(), IID_IHTMLDocument2);
        ComPtr<IHTMLElement> pBody;
        // Asking for the body makes the model be read while all three fields are still in the
        // page.
        ASSERT_EQ(pDocument2->get_body(pBody.Put()), S_OK);
    }
    Browser().Evaluate("document.getElementById('b').remove()");
    const auto vecItems = ScanItems(pBrowser.Get(), pDocument.Get(), 3);
    // The scan works from the model, so b still counts as an item although the page no longer has
    // it.
    ASSERT_EQ(vecItems.size(), 3u);
    EXPECT_EQ(Browser().Evaluate("document.getElementById('a').value"), "str_a");
    // c gets str_c and not str_b: the label for b is used up even though its write fails.
    EXPECT_EQ(Browser().Evaluate("document.getElementById('c').value"), "str_c");
    // The last status text was sent after the failed write, so finding it in the window shows that
    // the later writes were carried out.
    EXPECT_EQ(Browser().Evaluate("window.status"), Narrow(Browser().StatusTexts().back()));
    const auto vecFailures = Browser().Failures();
    ASSERT_EQ(vecFailures.size(), 1u);
    EXPECT_EQ(vecFailures[0], "a write to the page: Error: the field is gone from the page");
}

} // namespace
} // namespace NavmarkChromiumTest

namespace NavmarkChromiumTest {
namespace {

// A write waits in the batch; a read of the live page that comes after it finds the value
// there, as the field's own object does.
TEST_F(LivePageTest, AReadOfThePageAfterAWriteFindsTheValue) {
    LoopbackServer server(PageMap{
        {"/form.html", "<form><div id='box'><input id='t'></div></form>"},
    });
    Browser().Open(server.Address("/form.html"));
    const ComPtr<IUnknown> pUnknown = Browser().Document();
    const auto pDocument = QueryAs<IHTMLDocument2>(pUnknown.Get(), IID_IHTMLDocument2);
    ASSERT_TRUE(pDocument);
    ComPtr<IHTMLElementCollection> pForms;
    ASSERT_EQ(pDocument->get_forms(pForms.Put()), S_OK);
    const auto pForm = QueryAs<IHTMLElement>(FetchItem(pForms.Get(), 0).Get(), IID_IHTMLElement);
    ASSERT_TRUE(pForm);
    ComPtr<IDispatch> pFormAll;
    ASSERT_EQ(pForm->get_all(pFormAll.Put()), S_OK);
    const auto pInside =
        QueryAs<IHTMLElementCollection>(pFormAll.Get(), IID_IHTMLElementCollection);
    ASSERT_TRUE(pInside);
    const auto pBox = QueryAs<IHTMLElement>(FetchItem(pInside.Get(), 0).Get(), IID_IHTMLElement);
    const auto pInput =
        QueryAs<IHTMLInputElement>(FetchItem(pInside.Get(), 1).Get(), IID_IHTMLInputElement);
    ASSERT_TRUE(pBox);
    ASSERT_TRUE(pInput);

    const OwnedBstr bstrWritten = OwnedBstr::Alloc(u"written");
    ASSERT_EQ(pInput->put_value(bstrWritten.Get()), S_OK);
    OwnedBstr bstrValue;
    ASSERT_EQ(pInput->get_value(bstrValue.Put()), S_OK);
    EXPECT_EQ(Narrow(bstrValue.View()), "written");

    // The box's elements are read from the live page, after the write has gone there.
    ComPtr<IDispatch> pBoxAll;
    ASSERT_EQ(pBox->get_all(pBoxAll.Put()), S_OK);
    const auto pLive = QueryAs<IHTMLElementCollection>(pBoxAll.Get(), IID_IHTMLElementCollection);
    ASSERT_TRUE(pLive);
    const auto pLiveInput =
        QueryAs<INavmarkFormControl>(FetchItem(pLive.Get(), 0).Get(), IID_INavmarkFormControl);
    ASSERT_TRUE(pLiveInput);
    OwnedBstr bstrNow;
    ASSERT_EQ(pLiveInput->get_currentValue(bstrNow.Put()), S_OK);
    EXPECT_EQ(Narrow(bstrNow.View()), "written");
    EXPECT_EQ(Browser().Evaluate("document.getElementById('t').value"), "written");
    EXPECT_EQ(Browser().Failures(), std::vector<std::string>{});
}

// File pages inside the root are read in isolated worlds of their own, one for each document:
// the writes to each go to their own world, in order, and a failed one in the first world is
// reported once while the others land.
TEST_F(LivePageTest, WritesToDocumentsOfTwoWorldsLandAndAFailureInOneIsReported) {
    const ScratchFolder folder;
    std::ofstream(folder.Path() / "top.html")
        << "<form><input id='a'><input id='gone'><input id='c'></form>"
           "<iframe src='frame.html'></iframe>";
    std::ofstream(folder.Path() / "frame.html") << "<form><input id='b'></form>";
    Browser().Open((folder.Path() / "top.html").string());
    const ComPtr<IUnknown> pBrowser = Browser().Browser();
    const ComPtr<IUnknown> pDocument = Browser().Document();
    {
        const auto pDocument2 = QueryAs<IHTMLDocument2>(pDocument.Get(), IID_IHTMLDocument2);
        ComPtr<IHTMLElement> pBody;
        ASSERT_EQ(pDocument2->get_body(pBody.Put()), S_OK);
    }
    Browser().Evaluate("document.getElementById('gone').remove()");
    const auto vecItems = ScanItems(pBrowser.Get(), pDocument.Get(), 4);
    ASSERT_EQ(vecItems.size(), 4u);
    ASSERT_EQ(Browser().Documents().size(), 2u);
    const int nFrameWorld = Browser().Documents()[1].nWorld;
    EXPECT_NE(nFrameWorld, Browser().Documents()[0].nWorld);

    EXPECT_EQ(Browser().Evaluate("document.getElementById('a').value"), "str_a");
    EXPECT_EQ(Browser().Evaluate("document.getElementById('c').value"), "str_c");
    EXPECT_EQ(Browser().CallFunction(nFrameWorld,
                                     "function() { return document.getElementById('b').value; }",
                                     nlohmann::json::array()),
              "str_d");
    std::vector<std::string> vecWritten;
    for (const auto& written : Browser().WrittenValues()) {
        vecWritten.push_back(Narrow(written.strValue) + " " + std::to_string(written.nDocument));
    }
    EXPECT_EQ(vecWritten, (std::vector<std::string>{"str_a 0", "str_b 0", "str_c 0", "str_d 1"}));
    EXPECT_EQ(
        Browser().Failures(),
        std::vector<std::string>{"a write to the page: Error: the field is gone from the page"});
}

} // namespace
} // namespace NavmarkChromiumTest
