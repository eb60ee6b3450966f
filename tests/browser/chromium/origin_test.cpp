// Frames follow the browser's own origins: a frame from another port of the loopback host is
// refused, one from the same port is walked; file pages inside the root folder count as one
// origin, and a file outside it is refused.
#include "chromium_test_support.h"
#include "com/owned_variant.h"
#include "loopback_server.h"

using NavmarkEngine::ComPtr;
using NavmarkEngine::MakeIndexVariant;
using NavmarkEngine::OwnedVariant;
using NavmarkEngine::QueryAs;

namespace NavmarkChromiumTest {
namespace {

class OriginTest : public ChromiumTest {};

TEST_F(OriginTest, FrameFromAnotherPortIsRefusedAndOneFromTheSamePortIsWalked) {
    LoopbackServer other(
        PageMap{{"/other.html", "<a href='o'>Other port</a><form><input></form>"}});
    LoopbackServer server(PageMap{
        {"/top.html", "<a href='t'>Top</a>"
                      "<iframe src='/same.html'></iframe>"
                      "<iframe src='" +
                          other.Address("/other.html") +
                          "'></iframe>"
                          "<form><input></form>"},
        {"/same.html", "<a href='s'>Same port</a><iframe src='/deeper.html'></iframe>"},
        {"/deeper.html", "<a href='d'>Deeper</a>"},
    });

    const auto vecItems = OpenAndScan(server.Address("/top.html"));

    std::vector<std::string> vecSeen;
    for (const ScannedItem& item : vecItems) {
        vecSeen.push_back(Describe(item));
    }
    EXPECT_EQ(vecSeen, (std::vector<std::string>{"Link 0 0 0 |Top|", "TextBox 0 0 0 |str_a|",
                                                 "Link 1 0 0 |Same port|", "Link 2 0 0 |Deeper|"}));
    // The other server did serve its page: the browser showed it, the walk was refused it.
    EXPECT_EQ(other.Requests()["/other.html"], 1);
    ASSERT_EQ(Browser().RefusedFrames().size(), 1u);
    EXPECT_EQ(Browser().RefusedFrames()[0].strAddress, other.Address("/other.html"));
    EXPECT_EQ(Browser().RefusedFrames()[0].strParentAddress, server.Address("/top.html"));
    std::vector<std::pair<std::string, int>> vecDocuments;
    for (const auto& document : Browser().Documents()) {
        vecDocuments.emplace_back(document.strAddress, document.nParent);
    }
    EXPECT_EQ(vecDocuments,
              (std::vector<std::pair<std::string, int>>{{server.Address("/top.html"), -1},
                                                        {server.Address("/same.html"), 0},
                                                        {server.Address("/deeper.html"), 1}}));
    EXPECT_EQ(Browser().RefusedFrames()[0].nParent, 0);
}

TEST_F(OriginTest, RefusedFrameAnswersAccessDenied) {
    LoopbackServer other(PageMap{{"/other.html", "<a href='o'>Other</a>"}});
    LoopbackServer server(
        PageMap{{"/top.html", "<iframe src='" + other.Address("/other.html") + "'></iframe>"}});
    Browser().Open(server.Address("/top.html"));
    const ComPtr<IUnknown> pUnknown = Browser().Document();
    const auto pDocument = QueryAs<IHTMLDocument2>(pUnknown.Get(), IID_IHTMLDocument2);
    ASSERT_TRUE(pDocument);
    ComPtr<IHTMLFramesCollection2> pFrames;
    ASSERT_EQ(pDocument->get_frames(pFrames.Put()), S_OK);
    LONG nFrames = 0;
    ASSERT_EQ(pFrames->get_length(&nFrames), S_OK);
    ASSERT_EQ(nFrames, 1);
    VARIANT varIndex = MakeIndexVariant(0);
    OwnedVariant varWindow;
    ASSERT_EQ(pFrames->item(&varIndex, varWindow.Ptr()), S_OK);
    ASSERT_EQ(V_VT(varWindow.Ptr()), VT_DISPATCH);
    const auto pWindow = QueryAs<IHTMLWindow2>(V_DISPATCH(varWindow.Ptr()), IID_IHTMLWindow2);
    ASSERT_TRUE(pWindow);
    ComPtr<IHTMLDocument2> pFrameDocument;
    EXPECT_EQ(pWindow->get_document(pFrameDocument.Put()), E_ACCESSDENIED);
    EXPECT_FALSE(pFrameDocument);
}

TEST_F(OriginTest, FilePagesInsideTheRootFolderAreOneOrigin) {
    const std::filesystem::path pathSite = PagesFolder() / "site";
    // By default the root is the page's folder: the frame from ../outside is refused.
    auto vecItems = OpenAndScan((pathSite / "index.html").string());
    ASSERT_EQ(Browser().RefusedFrames().size(), 1u);
    EXPECT_EQ(Browser().RefusedFrames()[0].strReason, "another origin: outside the root folder");
    for (const ScannedItem& item : vecItems) {
        EXPECT_NE(Narrow(item.strText), "Outside the root");
    }
    // With the pages' folder as the root, it is walked.
    vecItems = OpenAndScan((pathSite / "index.html").string(), PagesFolder());
    EXPECT_TRUE(Browser().RefusedFrames().empty());
    bool bOutsideSeen = false;
    for (const ScannedItem& item : vecItems) {
        bOutsideSeen = bOutsideSeen || Narrow(item.strText) == "Outside the root";
    }
    EXPECT_TRUE(bOutsideSeen);
}

} // namespace
} // namespace NavmarkChromiumTest
