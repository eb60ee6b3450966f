// Frames: where their addresses lead, the documents the scan will enter and their indices,
// refused frames, missing files, self-framing pages, and nothing read outside the root.
#include "browser/html/frame_target.h"
#include "loader_test_support.h"

#include <gtest/gtest.h>

namespace {

using NavmarkBrowser::FrameTarget;
using NavmarkBrowser::LoadedDocument;
using NavmarkBrowser::LoadError;
using NavmarkLoaderTest::LoadPage;
using NavmarkLoaderTest::MemoryFiles;
using NavmarkLoaderTest::Text;
using Content = LoadedDocument::Content;
using Where = FrameTarget::Where;

struct TargetCase {
    const char* pszName;
    // nullopt means the frame has no src attribute at all, which is not the same input as a src
    // holding only a space. The table expects about:blank for both.
    std::optional<std::string> optSrc;
    Where where;
    const char* pszAddressOrFile; // the file for Where::File, else the address
    // Empty for frames that are not refused. It is compared in every case, so an accepted target
    // must leave its reason empty as well.
    const char* pszReason;
};

class FrameTargetTest : public testing::TestWithParam<TargetCase> {};

// Every src is resolved against /site/sub/page.html with /site as the root. One step up therefore
// stays inside ("../top.html" gives /site/top.html), while two steps leave it ("../../secret.html"
// gives /secret.html, which is refused).
TEST_P(FrameTargetTest, DecidedFromTheAddress) {
    const FrameTarget target =
        NavmarkBrowser::LocateFrame("file:///site/sub/page.html", GetParam().optSrc, "/site");
    EXPECT_EQ(target.where, GetParam().where);
    // The field is picked by the actual outcome, not the expected one. File targets are compared
    // as decoded paths, such as "my frame.html" from "my%20frame.html", while refused ones are
    // compared as addresses that may keep their escapes, such as a%2Fb.html.
    EXPECT_EQ(target.where == Where::File ? target.pathFile.string() : target.strAddress,
              GetParam().pszAddressOrFile);
    EXPECT_EQ(target.strReason, GetParam().pszReason);
}

// The rows pin down when the root check applies: after dots, escaped dots and backslashes are
// resolved, so "%2e%2e/%2E%2E/secret.html" counts as leaving the root. Folders must be compared as
// whole names, since /site2/x.html begins with the text /site yet lies outside. An escaped slash
// or NUL is refused because no file name can hold one once decoded, whereas a lone percent sign is
// kept as an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Rules, FrameTargetTest,
    testing::Values(
        TargetCase{"NoSrc", std::nullopt, Where::Blank, "about:blank", ""},
        TargetCase{"EmptySrc", " ", Where::Blank, "about:blank", ""},
        TargetCase{"AboutBlank", "about:blank", Where::Blank, "about:blank", ""},
        TargetCase{"Relative", "left.html", Where::File, "/site/sub/left.html", ""},
        TargetCase{"FragmentDropped", "inner.html#top", Where::File, "/site/sub/inner.html", ""},
        TargetCase{"UpInsideRoot", "../top.html", Where::File, "/site/top.html", ""},
        TargetCase{"LocalHost", "file://localhost/site/x.html", Where::File, "/site/x.html", ""},
        TargetCase{"EncodedBlank", "my%20frame.html", Where::File, "/site/sub/my frame.html", ""},
        TargetCase{"UpOutOfRoot", "../../secret.html", Where::Refused, "file:///secret.html",
                   "another domain: outside the root folder"},
        TargetCase{"AbsolutePathElsewhere", "/etc/passwd", Where::Refused, "file:///etc/passwd",
                   "another domain: outside the root folder"},
        TargetCase{"FileAddressElsewhere", "file:///etc/passwd", Where::Refused,
                   "file:///etc/passwd", "another domain: outside the root folder"},
        TargetCase{"NeighbourWithRootAsPrefix", "/site2/x.html", Where::Refused,
                   "file:///site2/x.html", "another domain: outside the root folder"},
        TargetCase{"EncodedDotsOutOfRoot", "%2e%2e/%2E%2E/secret.html", Where::Refused,
                   "file:///secret.html", "another domain: outside the root folder"},
        TargetCase{"BracketsInName", "frame[1].html", Where::File, "/site/sub/frame[1].html", ""},
        TargetCase{"LonePercent", "100%.html", Where::File, "/site/sub/100%.html", ""},
        TargetCase{"Backslash", "in\\x.html", Where::File, "/site/sub/in/x.html", ""},
        TargetCase{"BackslashUpOutOfRoot", "..\\..\\secret.html", Where::Refused,
                   "file:///secret.html", "another domain: outside the root folder"},
        TargetCase{"WebAddress", "http://ads.example.net/banner.html", Where::Refused,
                   "http://ads.example.net/banner.html", "another domain: scheme http"},
        TargetCase{"Script", "javascript:alert(1)", Where::Refused, "javascript:alert(1)",
                   "another domain: scheme javascript"},
        TargetCase{"OtherHost", "file://OtherHost/site/x.html", Where::Refused,
                   "file://otherhost/site/x.html", "another domain: host otherhost"},
        TargetCase{"EncodedSlash", "a%2Fb.html", Where::Refused, "file:///site/sub/a%2Fb.html",
                   "not a file name"},
        TargetCase{"EncodedNul", "a%00b.html", Where::Refused, "file:///site/sub/a%00b.html",
                   "not a file name"}),
    NavmarkLoaderTest::CaseName());

// One line per document the scan enters: index, parent, content, address.
std::string Documents(const NavmarkBrowser::LoadedSite& site) {
    // Indexed by the numeric value of Content, so the order here must match the order of the
    // enumerators. A new enumerator needs its entry here too, or the lookup below reads past the
    // end.
    static const char* const kContent[] = {"file",     "blank",    "missing",
                                           "not-html", "ancestor", "text"};
    std::string str;
    for (const LoadedDocument& document : site.vecDocuments) {
        str += std::to_string(document.nDocIndex) + "<" + std::to_string(document.nParentDoc) +
               " " + kContent[static_cast<int>(document.content)] + " " + document.strAddress +
               "\n";
    }
    return str;
}

// Square brackets, a percent sign that starts no escape and a backslash are not valid in a strict
// URL, yet each frame must load. The first two stay unescaped in the document's address, and the
// backslash becomes a slash.
TEST(SiteLoadingTest, FrameNamesThatBrowsersAcceptAreLoaded) {
    MemoryFiles files;
    files.Add("/site/page.html", "<iframe src=\"frame[1].html\"></iframe>"
                                 "<iframe src=\"100%.html\"></iframe>"
                                 "<iframe src=\"sub\\in.html\"></iframe>");
    files.Add("/site/frame[1].html", "<a href=a.html>a</a>");
    files.Add("/site/100%.html", "<a href=b.html>b</a>");
    files.Add("/site/sub/in.html", "<a href=c.html>c</a>");
    const auto site = LoadPage(files);
    EXPECT_EQ(Documents(site), "0<-1 file file:///site/page.html\n"
                               "1<0 file file:///site/frame[1].html\n"
                               "2<0 file file:///site/100%.html\n"
                               "3<0 file file:///site/sub/in.html\n");
    EXPECT_TRUE(site.vecRefusedFrames.empty());
}

// Both frames inside left.html get indices 2 and 3 before right.html gets 4. The refused frame
// between them goes to vecRefusedFrames, so the numbering runs on without a gap.
TEST(SiteLoadingTest, FramesInDocumentOrderDepthFirstRefusedTakeNoIndex) {
    MemoryFiles files;
    // The frame for right.html sits in a nested frameset, but that frameset makes neither a
    // document nor a window of its own: right.html still has parent 0 and is the third entry in
    // the top document's frames.
    files.Add("/site/page.html", "<frameset rows=\"*,*,*\"><frame src=left.html>"
                                 "<frame src=\"http://other.example/x.html\">"
                                 "<frameset><frame src=right.html></frameset></frameset>");
    // The second iframe has no src. It still becomes a document, about:blank, and takes index 3.
    files.Add("/site/left.html", "<p><iframe src=inner/inner.html></iframe><iframe></iframe>");
    files.Add("/site/inner/inner.html", "<a href=../right.html>right</a>");
    files.Add("/site/right.html", "<a href=left.html>left</a>");
    const auto site = LoadPage(files);
    EXPECT_EQ(Documents(site), "0<-1 file file:///site/page.html\n"
                               "1<0 file file:///site/left.html\n"
                               "2<1 file file:///site/inner/inner.html\n"
                               "3<1 blank about:blank\n"
                               "4<0 file file:///site/right.html\n");
    // ASSERT rather than EXPECT, because the lines below index the first element.
    ASSERT_EQ(site.vecRefusedFrames.size(), 1u);
    EXPECT_EQ(site.vecRefusedFrames[0].nParentDoc, 0);
    EXPECT_EQ(site.vecRefusedFrames[0].strAddress, "http://other.example/x.html");
    EXPECT_EQ(site.vecRefusedFrames[0].strReason, "another domain: scheme http");

    // The model: the top document is a frameset with three windows, the second refusing.
    const auto& top = *site.page.TopPtr();
    EXPECT_EQ(Text(top.pBody->strTagName), "FRAMESET");
    ASSERT_EQ(top.frames.vecFrames.size(), 3u);
    EXPECT_FALSE(top.frames.vecFrames[0]->bRefusesDocument);
    // A refused frame keeps its place among the windows although it has no document index. The two
    // numberings therefore drift apart: window 2 of the page is document 4.
    EXPECT_TRUE(top.frames.vecFrames[1]->bRefusesDocument);
    // Pointer equality: the frame in the model and the entry in vecDocuments must be the same
    // document object, not two equal ones.
    EXPECT_EQ(top.frames.vecFrames[2]->pDocument, site.vecDocuments[4].pDocument);
    // The link is resolved against the address of the document that holds it, not the top page:
    // "../right.html" in /site/inner/inner.html leads to /site/right.html.
    EXPECT_EQ(Text(site.vecDocuments[2].pDocument->links.vecItems.at(0)->optHref),
              "file:///site/right.html");
    EXPECT_TRUE(site.vecWarnings.empty());
}

TEST(SiteLoadingTest, NothingOutsideTheRootIsOpened) {
    MemoryFiles files;
    // Six frames, of which only ok.html may load. Three leave the root by their address, and two
    // have addresses inside it but pass through a symbolic link, one to a file and one to a
    // folder.
    files.Add("/site/page.html",
              "<iframe src=../secret.html></iframe><iframe src=/secret.html></iframe>"
              "<iframe src=file:///site-other/x.html></iframe><iframe src=link.html></iframe>"
              "<iframe src=linked/x.html></iframe><iframe src=ok.html></iframe>");
    files.Add("/site/ok.html", "<p>ok");
    // The targets outside the root do exist, so a refusal cannot be mistaken for a file that was
    // not found.
    files.Add("/secret.html", "<a href=x>secret</a>");
    files.Add("/site-other/x.html", "<a href=x>other</a>");
    files.AddLink("/site/link.html", "/secret.html");
    files.AddLink("/site/linked", "/site-other");
    const auto site = LoadPage(files);

    ASSERT_EQ(site.vecRefusedFrames.size(), 5u);
    EXPECT_EQ(site.vecRefusedFrames[0].strReason, "another domain: outside the root folder");
    EXPECT_EQ(site.vecRefusedFrames[1].strReason, "another domain: outside the root folder");
    EXPECT_EQ(site.vecRefusedFrames[2].strReason, "another domain: outside the root folder");
    EXPECT_EQ(site.vecRefusedFrames[3].strReason,
              "another domain: a symbolic link leads outside the root folder");
    EXPECT_EQ(site.vecRefusedFrames[4].strReason,
              "another domain: a symbolic link leads outside the root folder");
    EXPECT_EQ(site.vecDocuments.size(), 2u);
    // The exact list matters: the page first, then the one permitted frame, each opened once, and
    // no target of a refused frame.
    EXPECT_EQ(files.Opened(), (std::vector<std::string>{"/site/page.html", "/site/ok.html"}));
    // Stricter than the check on opened files: a path outside the root must not even turn up among
    // those looked at, so the address has to be judged before the file system is asked about it.
    for (const std::string& strLooked : files.Looked()) {
        EXPECT_TRUE(NavmarkBrowser::IsInsideFolder(strLooked, "/site")) << strLooked;
    }
}

// Both frames name the same absent file. Each gets its own document and index, but the warning is
// given once per file, not once per frame.
TEST(SiteLoadingTest, MissingFrameFileShowsEmptyDocumentAndWarnsOnce) {
    MemoryFiles files;
    files.Add("/site/page.html",
              "<iframe src=gone.html></iframe><iframe src=gone.html></iframe><a href=x>x</a>");
    std::vector<std::string> vecHeard;
    NavmarkBrowser::LoadOptions options;
    options.pFiles = &files;
    // LoadSite is called directly here so the test can install its own callback. The callback and
    // site.vecWarnings must report the same warnings in the same order.
    options.fnWarning = [&](const std::string& strWarning) { vecHeard.push_back(strWarning); };
    const auto site = NavmarkBrowser::LoadSite("/site/page.html", options);

    EXPECT_EQ(Documents(site), "0<-1 file file:///site/page.html\n"
                               "1<0 missing file:///site/gone.html\n"
                               "2<0 missing file:///site/gone.html\n");
    EXPECT_TRUE(site.vecDocuments[1].pDocument->links.vecItems.empty());
    EXPECT_EQ(Text(site.vecDocuments[1].pDocument->pBody->strTagName), "BODY");
    ASSERT_EQ(vecHeard.size(), 1u);
    EXPECT_EQ(vecHeard, site.vecWarnings);
    EXPECT_EQ(vecHeard[0],
              "frame file /site/gone.html: No such file or directory; the frame shows an empty "
              "document");
}

TEST(SiteLoadingTest, FrameFileThatIsNoHtmlShowsEmptyDocumentAndTextShowsNoItems) {
    MemoryFiles files;
    files.Add("/site/page.html", "<iframe src=logo.png></iframe><iframe src=notes.txt></iframe>");
    // The length is given because the literal contains NUL bytes: without it the string would end
    // after 8 bytes instead of 10.
    files.Add("/site/logo.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
    files.Add("/site/notes.txt", "just words");
    const auto site = LoadPage(files);
    EXPECT_EQ(Documents(site), "0<-1 file file:///site/page.html\n"
                               "1<0 not-html file:///site/logo.png\n"
                               "2<0 text file:///site/notes.txt\n");
    // Two frames hold something other than HTML, yet only one warning is expected for the pair.
    EXPECT_EQ(site.vecWarnings.size(), 1u);
}

// Repeats are counted along the chain of parents, not over the whole site, so a.html loads five
// times here (documents 3, 5, 10, 12 and 20) while no chain holds it more than twice.
TEST(SiteLoadingTest, PageShowsOnceMoreInsideItselfAndNoFurther) {
    MemoryFiles files;
    // The fragment is dropped before addresses are compared, so page.html#again counts as the page
    // itself. The "./page.html" in b.html does too.
    files.Add("/site/page.html",
              "<iframe src=page.html#again></iframe><iframe src=a.html></iframe>");
    files.Add("/site/a.html", "<iframe src=b.html></iframe>");
    // The same frame can end differently by chain. Under document 4 the page already stands twice
    // above (0 and 1), so its page frame is document 9, about:blank. Under document 13 only
    // document 0 is the page, so it loads once more as document 15.
    files.Add("/site/b.html", "<iframe src=a.html></iframe><iframe src=./page.html></iframe>");
    const auto site = LoadPage(files);
    // A frame stops at the second ancestor with its address: page, page once more; then a, b,
    // a and b once more, and about:blank where a or page would show a third time.
    EXPECT_EQ(Documents(site), "0<-1 file file:///site/page.html\n"
                               "1<0 file file:///site/page.html\n"
                               "2<1 ancestor about:blank\n"
                               "3<1 file file:///site/a.html\n"
                               "4<3 file file:///site/b.html\n"
                               "5<4 file file:///site/a.html\n"
                               "6<5 file file:///site/b.html\n"
                               "7<6 ancestor about:blank\n"
                               "8<6 ancestor about:blank\n"
                               "9<4 ancestor about:blank\n"
                               "10<0 file file:///site/a.html\n"
                               "11<10 file file:///site/b.html\n"
                               "12<11 file file:///site/a.html\n"
                               "13<12 file file:///site/b.html\n"
                               "14<13 ancestor about:blank\n"
                               "15<13 file file:///site/page.html\n"
                               "16<15 ancestor about:blank\n"
                               "17<15 ancestor about:blank\n"
                               "18<11 file file:///site/page.html\n"
                               "19<18 ancestor about:blank\n"
                               "20<18 file file:///site/a.html\n"
                               "21<20 file file:///site/b.html\n"
                               "22<21 ancestor about:blank\n"
                               "23<21 ancestor about:blank\n");
    // Stopping a self-framing page is ordinary behaviour and gives no warning.
    EXPECT_TRUE(site.vecWarnings.empty());
}

// The two frames are siblings and not ancestors of one another, so the rule on repeated addresses
// does not apply, and neither may share the other's document.
TEST(SiteLoadingTest, SiblingFramesOfOneFileAreTwoDocuments) {
    MemoryFiles files;
    files.Add("/site/page.html", "<iframe src=box.html></iframe><iframe src=box.html></iframe>");
    files.Add("/site/box.html", "<form><input></form>");
    const auto site = LoadPage(files);
    ASSERT_EQ(site.vecDocuments.size(), 3u);
    EXPECT_NE(site.vecDocuments[1].pDocument, site.vecDocuments[2].pDocument);
    // Both copies count: the form and its input appear twice, which makes 4, while page.html
    // itself holds only frames.
    EXPECT_EQ(site.ProgressSteps(), 4);
}

TEST(SiteLoadingTest, FramesNestToAnyDepth) {
    constexpr int kDepth = 60;
    MemoryFiles files;
    files.Add("/site/page.html", "<iframe src=f1.html></iframe>");
    // Each file links once and frames the next one. The last, f60.html, points to f61.html, which
    // is never added, and that ends the chain.
    for (int i = 1; i <= kDepth; ++i) {
        files.Add("/site/f" + std::to_string(i) + ".html",
                  "<a href=x>" + std::to_string(i) + "</a><iframe src=f" + std::to_string(i + 1) +
                      ".html></iframe>");
    }
    const auto site = LoadPage(files);
    // 62 documents: page.html, the 60 files, and the empty document for f61.html.
    ASSERT_EQ(site.vecDocuments.size(), kDepth + 2u); // the last frame's file is missing
    for (int i = 1; i <= kDepth; ++i) {
        // Because the chain never branches, document i is f{i}.html and its parent is simply the
        // document before it.
        EXPECT_EQ(site.vecDocuments[static_cast<std::size_t>(i)].nParentDoc, i - 1);
    }
    EXPECT_EQ(site.vecDocuments.back().content, Content::MissingFile);
    // One step for the single link in each of the 60 files. The top page and the empty document at
    // the end add none.
    EXPECT_EQ(site.ProgressSteps(), kDepth);
}

struct PageErrorCase {
    const char* pszName;
    const char* pszPath;
    const char* pszRoot;
    const char* pszMessage;
};

class PageErrorTest : public testing::TestWithParam<PageErrorCase> {};

// A fault in the top page throws LoadError with a message, whereas an unreadable frame only leads
// to a warning and an empty document. The whole message is compared, so any change of wording
// shows here.
TEST_P(PageErrorTest, OneLineSaysWhy) {
    MemoryFiles files;
    files.Add("/site/page.html", "<p>fine");
    files.Add("/site/image.png", std::string("\x89PNG\r\n\x1A\n\0", 9));
    files.Add("/site/notes.txt", "plain words");
    // Adding this file is also what makes /site/sub exist as a folder for the Folder case.
    files.Add("/site/sub/x.html", "<p>x");
    // Exists so that the OutsideRoot case fails for its location and not because the page cannot
    // be found.
    files.Add("/elsewhere/page.html", "<p>x");
    try {
        LoadPage(files, GetParam().pszPath, GetParam().pszRoot);
        // Reached only if nothing was thrown. Without it, a page that loads by mistake would let
        // the test pass with no check made.
        ADD_FAILURE() << "loaded";
    } catch (const LoadError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().pszMessage);
    }
}

// In RootMissing the page itself is readable, so the message must come from the check of the root
// folder. PlainText shows that a .txt file is an error as the top page, although the same file in
// a frame is shown as text.
INSTANTIATE_TEST_SUITE_P(
    Rules, PageErrorTest,
    testing::Values(
        PageErrorCase{"Missing", "/site/none.html", "/site",
                      "cannot read /site/none.html: No such file or directory"},
        PageErrorCase{"Folder", "/site/sub", "/site", "cannot read /site/sub: Is a directory"},
        PageErrorCase{"Binary", "/site/image.png", "/site", "/site/image.png is not an HTML file"},
        PageErrorCase{"PlainText", "/site/notes.txt", "/site",
                      "/site/notes.txt is not an HTML file"},
        PageErrorCase{"OutsideRoot", "/elsewhere/page.html", "/site",
                      "/elsewhere/page.html lies outside the root folder /site"},
        PageErrorCase{"RootMissing", "/site/page.html", "/nowhere",
                      "the root folder /nowhere is not a folder"}),
    NavmarkLoaderTest::CaseName());

// A browser shows a file whose name gives no type, sniffed as text, as text, markup and all.
TEST(SiteLoadingTest, PageOfNoKnownTypeShowsAsText) {
    MemoryFiles files;
    // The markup holds a link and a form, which would give progress steps if it were parsed as
    // HTML. The zero steps expected below show that it is treated as plain text.
    files.Add("/site/error", "<html><body><a href=x>Not found</a><form><input></form>");
    files.Add("/site/README.dict", "words");
    // Has no extension either, but its bytes are binary, so it cannot be shown as text and loading
    // it must throw.
    files.Add("/site/data", std::string("\x89PNG\r\n\x1A\n\0", 9));
    const auto site = LoadPage(files, "/site/error");
    EXPECT_EQ(Documents(site), "0<-1 text file:///site/error\n");
    EXPECT_EQ(site.ProgressSteps(), 0);
    EXPECT_TRUE(site.vecWarnings.empty());
    EXPECT_EQ(Documents(LoadPage(files, "/site/README.dict")),
              "0<-1 text file:///site/README.dict\n");
    EXPECT_THROW(LoadPage(files, "/site/data"), LoadError);
}

// Here the extension decides: .txt makes the page an error even though the content, after a blank
// line and spaces, starts with a tag. A name without a known type, as in the test above, is loaded
// as text instead.
TEST(SiteLoadingTest, TextFileIsNoHtmlPageEvenWhenItBeginsWithMarkup) {
    MemoryFiles files;
    files.Add("/site/page.txt", "\n  <p>markup <a href=a.html>a</a>");
    EXPECT_THROW(LoadPage(files, "/site/page.txt"), LoadError);
}

} // namespace
