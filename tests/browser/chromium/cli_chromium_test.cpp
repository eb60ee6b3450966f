// navmark-scan --browser chromium: the same report as with the embedded browser for a file
// page, web addresses of a loopback server, clear errors, and an interrupt that ends the
// browser with the program.
#include "chromium_test_support.h"
#include "loopback_server.h"
#include "png_picture.h"
#include "process_group.h"
#include "tests/support/program_run.h"

#include <algorithm>
#include <csignal>
#include <nlohmann/json.hpp>
#include <numeric>
#include <thread>

namespace NavmarkChromiumTest {

using NavmarkTest::ProgramResult;
using NavmarkTest::ProgramRun;
namespace {

// Runs navmark-scan; a live scan waits for the browser's answers as long as the suites do.
ProgramResult RunScan(std::vector<std::string> vecArguments,
                      const std::vector<std::string>& vecEnvironment = {}) {
    // A run with --browser chromium and no wait of its own gets the suites' wait right after the
    // value: "--browser chromium page.html" becomes "--browser chromium --browser-timeout 120
    // page.html". The test for a following argument must come before itBrowser[1] is read, since
    // --browser may be the last one. Other runs keep their arguments unchanged.
    const auto itBrowser = std::find(vecArguments.begin(), vecArguments.end(), "--browser");
    if (itBrowser != vecArguments.end() && itBrowser + 1 != vecArguments.end() &&
        itBrowser[1] == "chromium" &&
        std::find(vecArguments.begin(), vecArguments.end(), "--browser-timeout") ==
            vecArguments.end()) {
        vecArguments.insert(itBrowser + 2, {"--browser-timeout", kTestBrowserTimeoutText});
    }
    // The whole program gets 4 * 120 = 480 s, more than the wait for a single answer, so that a
    // scan stuck on one answer can still report its own error before the test gives up on it.
    return ProgramRun(NAVMARK_SCAN_PROGRAM, vecArguments, vecEnvironment)
        .Wait(std::chrono::seconds(4 * kTestBrowserTimeout));
}

// Holds no browser, unlike ChromiumTest: each navmark-scan run starts its own, and the fixture
// only skips the test where none is installed.
class CliChromiumTest : public testing::Test {
protected:
    void SetUp() override {
        if (const auto optWhy = MissingBrowser()) {
            GTEST_SKIP() << *optWhy;
        }
    }
};

TEST_F(CliChromiumTest, FilePageGivesTheSameReportAsTheEmbeddedBrowser) {
    const std::string strPage = (PagesFolder() / "site" / "index.html").string();
    const ProgramResult embedded = RunScan({"--json", strPage});
    const ProgramResult live = RunScan({"--browser", "chromium", "--json", strPage});
    // Both runs must have succeeded before their output is parsed, because parse throws on text
    // that is not JSON and the program's own error message would be lost.
    ASSERT_TRUE(embedded.bExited && embedded.nStatus == 0) << embedded.strErr;
    ASSERT_TRUE(live.bExited && live.nStatus == 0) << live.strErr;
    const auto jsonEmbedded = nlohmann::json::parse(embedded.strOut);
    const auto jsonLive = nlohmann::json::parse(live.strOut);
    // The top-level fields that must not depend on the browser. A field missing from either report
    // makes at() throw, which fails the test too.
    for (const char* pszField : {"page", "root", "max_items", "progress_steps", "items",
                                 "status_texts", "labels_written"}) {
        EXPECT_EQ(jsonLive.at(pszField), jsonEmbedded.at(pszField)) << pszField;
    }
    // Stops the test on a difference in length, since the loop reads both arrays with the same
    // index and operator[] on a constant array does not check it.
    ASSERT_EQ(jsonLive.at("documents").size(), jsonEmbedded.at("documents").size());
    for (std::size_t i = 0; i < jsonLive.at("documents").size(); ++i) {
        const auto& live1 = jsonLive.at("documents")[i];
        const auto& embedded1 = jsonEmbedded.at("documents")[i];
        for (const char* pszField : {"index", "address", "parent", "content", "file"}) {
            // value() gives null for a key the document lacks, so a field absent from both reports
            // counts as equal, while one absent from a single report compares null with the
            // other's value.
            EXPECT_EQ(live1.value(pszField, nlohmann::json()),
                      embedded1.value(pszField, nlohmann::json()))
                << "document " << i << " " << pszField;
        }
    }
    // The refused frame is checked in the live report alone; document 0 is the page that holds the
    // frame.
    ASSERT_EQ(jsonLive.at("refused_frames").size(), 1u);
    EXPECT_EQ(jsonLive.at("refused_frames")[0].at("document"), 0);
    EXPECT_EQ(jsonLive.at("refused_frames")[0].at("reason"),
              "another origin: outside the root folder");
}

// The example site's picture: every one of its 29 items has its number at its box (or, where
// badges crowd, beside it), the PNG shows each badge and no badge colour elsewhere, and
// the legend names the items that have no box of their own.
TEST_F(CliChromiumTest, ExampleSiteMarksShowEveryItemAtItsItem) {
    const ScratchFolder folder;
    const auto pathPng = folder.Path() / "marks.png";
    const ProgramResult result =
        RunScan({"--browser", "chromium", "--json", "--marks", pathPng.string(),
                 (ExamplesFolder() / "index.html").string()});
    ASSERT_TRUE(result.bExited && result.nStatus == 0) << result.strErr;
    const auto json = nlohmann::json::parse(result.strOut);
    ASSERT_EQ(json.at("items").size(), 29u);
    const auto& marks = json.at("marks");
    EXPECT_EQ(marks.at("file"), pathPng.string());
    const auto Rect = [](const nlohmann::json& rect) {
        return NavmarkChromium::MarkRect{rect.at("x"), rect.at("y"), rect.at("width"),
                                         rect.at("height")};
    };
    // Read back from the disk, so the checks below are about the file as written, and the report's
    // width and height are held against the picture's real size.
    const PngPicture picture(FileBytes(pathPng));
    EXPECT_EQ(picture.Width(), marks.at("width"));
    EXPECT_EQ(picture.Height(), marks.at("height"));
    std::vector<NavmarkChromium::MarkRect> vecBadges;
    std::vector<int> vecItems;
    for (const auto& badge : marks.at("badges")) {
        // The check below lets the badge lie up to one badge width or height clear of the box. For
        // a box at x 100 of width 13 and a badge 11 wide, the badge's x may run from 100 - 22 = 78
        // to 100 + 13 + 11 = 124.
        const NavmarkChromium::MarkRect box = Rect(badge.at("box"));
        const NavmarkChromium::MarkRect rect = Rect(badge.at("badge"));
        SCOPED_TRACE(badge.dump());
        vecItems.push_back(badge.at("item"));
        // At its item: the badge overlaps the item's box or, crowded out, sits beside it, at
        // most its own size away.
        EXPECT_TRUE(rect.x <= box.x + box.width + rect.width && box.x <= rect.x + 2 * rect.width &&
                    rect.y <= box.y + box.height + rect.height &&
                    box.y <= rect.y + 2 * rect.height);
        // More than half of the badge's area must have the badge colour, which leaves room for
        // pixels of other colours within it: a badge of 11 by 14 has 154 pixels and needs at least
        // 78.
        EXPECT_GT(picture.BadgePixels(rect), static_cast<int>(rect.width * rect.height) / 2);
        vecBadges.push_back(rect);
    }
    // The items are compared in the order of the report, so this demands exactly one badge for
    // each item from 0 to 28, sorted by item number.
    std::vector<int> vecAll(29);
    std::iota(vecAll.begin(), vecAll.end(), 0);
    EXPECT_EQ(vecItems, vecAll);
    // Must come after the loop has gathered all the rectangles; a badge painted but not reported
    // would show up here.
    EXPECT_EQ(picture.BadgePixelsOutside(vecBadges), 0);
    // These three items have badges as well, as the comparison with 0 to 28 shows; the legend is
    // an addition to the badge, not a replacement.
    EXPECT_EQ(marks.at("legend"), nlohmann::json::parse(R"([
        {"item": 21, "kind": "Embed", "text": "Embed: ", "reason": "zero size"},
        {"item": 22, "kind": "Applet", "text": "Applet: clock", "reason": "zero size"},
        {"item": 23, "kind": "Applet", "text": "Applet: ", "reason": "zero size"}])"));
    // The picture went into place whole: no temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(CliChromiumTest, ScansAWebAddress) {
    // The page gives relative addresses only, so the full address in the link's row shows that it
    // was resolved against the server's.
    LoopbackServer server(PageMap{
        {"/index.html", "<a href='/a'>First</a><form><input><input type=submit value=Go></form>"},
    });
    const ProgramResult result =
        RunScan({"--browser", "chromium", "--tsv", "--status", server.Address("/index.html")});
    ASSERT_TRUE(result.bExited && result.nStatus == 0) << result.strErr;
    // The whole output is compared, so the order of rows and each tab count. Item rows have 13
    // columns, where an empty one leaves just its tab; status rows put their message in the sixth
    // column and end there. The text box and the button share main index 0 and differ in the sub
    // index.
    EXPECT_EQ(result.strOut, "index\tkind\tdocument\tmain\tsub\ttext\taddress\tinput_type\t"
                             "checked\tdisabled\trequired\tgroup\tvalue\n"
                             "0\tLink\t0\t0\t0\tFirst\t" +
                                 server.Address("/a") +
                                 "\t\t\t\t\t\t\n"
                                 "1\tTextBox\t0\t0\t0\tstr_a\t\ttext\t\tno\tno\t\tstr_a\n"
                                 "2\tButton\t0\t0\t1\tGo\t\tsubmit\t\tno\tno\t\t\n"
                                 "\tStatus\t\t\t\tNavmark : 25 % of 4 items processed.\n"
                                 "\tStatus\t\t\t\tNavmark : 50 % of 4 items processed.\n"
                                 "\tStatus\t\t\t\tNavmark : 75 % of 4 items processed.\n"
                                 "\tStatus\t\t\t\tNavmark : 100 % of 4 items processed.\n");
}

// One command line that must fail. In the cases below, status 2 goes with arguments that are
// refused as such, and status 1 with a run that could not be carried out.
struct CliError {
    const char* pszName;
    std::vector<std::string> vecArguments;
    int nStatus;
    // Looked for anywhere in the error output, so a case may leave out the program's prefix or a
    // part that varies, such as a path.
    std::string strMessagePart;
};

// GoogleTest finds this through the type's namespace and prints the case's name on a failure;
// without it the raw bytes of the struct would be shown.
void PrintTo(const CliError& error, std::ostream* pStream) {
    *pStream << error.pszName;
}

// Inherits the skip, so even the cases that are refused before a browser would start are skipped
// where none is installed.
class CliChromiumErrorTest : public CliChromiumTest,
                             public testing::WithParamInterface<CliError> {};

TEST_P(CliChromiumErrorTest, GivesOneClearLine) {
    const ProgramResult result = RunScan(GetParam().vecArguments);
    ASSERT_TRUE(result.bExited);
    EXPECT_EQ(result.nStatus, GetParam().nStatus);
    // Nothing may reach standard output on an error, so that a reader of the report cannot take a
    // part of one for a result.
    EXPECT_EQ(result.strOut, "");
    EXPECT_NE(result.strErr.find(GetParam().strMessagePart), std::string::npos) << result.strErr;
    // Exactly one line break: a second message, or a line passed on from the browser, would fail
    // the case.
    EXPECT_EQ(std::count(result.strErr.begin(), result.strErr.end(), '\n'), 1) << result.strErr;
}

// Each case name becomes part of a test name, so it must be unique and made of letters, digits and
// underscores. The plain page.html stands in cases that must fail on an option or on the browser,
// before the page matters. /bin/false ends at once with status 1, which is the status quoted in
// that case's message, apart from the scan's own.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliChromiumErrorTest,
    testing::Values(
        CliError{"NoBrowser",
                 {"--browser", "chromium", "--chromium", "/nonexistent/chromium", "page.html"},
                 1,
                 "navmark-scan: error: no browser at /nonexistent/chromium"},
        CliError{"BrowserThatFailsToStart",
                 {"--browser", "chromium", "--chromium", "/bin/false",
                  (PagesFolder() / "rules.html").string()},
                 1,
                 "failed to start (exit status 1)"},
        CliError{"MissingPage",
                 {"--browser", "chromium", (PagesFolder() / "no-such-page.html").string()},
                 1,
                 "navmark-scan: error: cannot open"},
        CliError{"OtherScheme",
                 {"--browser", "chromium", "ftp://127.0.0.1/x.html"},
                 1,
                 "only http:, https: and file: addresses"},
        CliError{"ChromiumWithoutItsBrowser",
                 {"--chromium", "chromium", "page.html"},
                 2,
                 "--chromium: only with --browser chromium"},
        CliError{"WriteWithChromium",
                 {"--browser", "chromium", "--write", "out", "page.html"},
                 2,
                 "--write: only with the embedded browser"},
        CliError{"UnknownBrowser", {"--browser", "other", "page.html"}, 2, "--browser"},
        CliError{"MarksWithoutItsBrowser",
                 {"--marks", "marks.png", "page.html"},
                 2,
                 "--marks: only with --browser chromium"},
        CliError{"MarksWithoutAName",
                 {"--browser", "chromium", "--marks", "", "page.html"},
                 2,
                 "--marks: the file name is empty"},
        CliError{"MarksOverTheInputFile",
                 {"--browser", "chromium", "--marks", (PagesFolder() / "rules.html").string(),
                  (PagesFolder() / "rules.html").string()},
                 2,
                 "would overwrite the input file"},
        CliError{"MarksIntoAMissingFolder",
                 {"--browser", "chromium", "--marks", "/nonexistent/folder/marks.png",
                  (PagesFolder() / "rules.html").string()},
                 1,
                 "navmark-scan: error: cannot write in /nonexistent/folder"}),
    [](const testing::TestParamInfo<CliError>& param) { return param.param.pszName; });

// A page cut short is scanned as it stands, but the run is no success: status 3, the top
// document not loaded whole.
TEST_F(CliChromiumTest, LoadTimeoutScansWhatLoadedAndWarns) {
    LoopbackServer server(PageMap{
        {"/index.html", "<a href='/a'>First</a><iframe src='/slow.html'></iframe>"},
        {"/slow.html", "<a href='/b'>Never</a>"},
    });
    // Held before the scan starts, so that the very first request for the frame already meets the
    // hold and the page cannot finish loading within its second.
    server.Hold("/slow.html");
    const ProgramResult result = RunScan(
        {"--browser", "chromium", "--tsv", "--load-timeout", "1", server.Address("/index.html")});
    ASSERT_TRUE(result.bExited && result.nStatus == 3) << result.strErr;
    // Only the start is compared: the header and the link of the top page must be there although
    // the frame never arrived, and whatever follows is left open.
    EXPECT_TRUE(result.strOut.starts_with("index\tkind\tdocument\tmain\tsub\ttext\taddress\t"
                                          "input_type\tchecked\tdisabled\trequired\tgroup\t"
                                          "value\n"
                                          "0\tLink\t0\t0\t0\tFirst\t" +
                                          server.Address("/a") + "\t\t\t\t\t\t\n"))
        << result.strOut;
    // The first of two warnings looked for in this output: this one is about the document, the
    // later one about the page and the frames it still waited for.
    EXPECT_NE(result.strErr.find("navmark-scan: warning: document 0 (" +
                                 server.Address("/index.html") +
                                 ") is not loaded whole: the page did not finish loading in 1 s"),
              std::string::npos)
        << result.strErr;
    // A second run against the same server, where the frame is still held, so the JSON report has
    // to describe the same state in its own fields.
    const ProgramResult json = RunScan(
        {"--browser", "chromium", "--json", "--load-timeout", "1", server.Address("/index.html")});
    ASSERT_TRUE(json.bExited && json.nStatus == 3) << json.strErr;
    const auto output = nlohmann::json::parse(json.strOut);
    EXPECT_EQ(output.at("complete"), false);
    EXPECT_EQ(output.at("documents").at(0).at("complete"), false);
    EXPECT_EQ(output.at("documents").at(0).at("incomplete_reason"),
              "the page did not finish loading in 1 s");
    // Looks at the table run's errors again. The line break right after the frame's address makes
    // sure that it is the last one named.
    EXPECT_NE(result.strErr.find("navmark-scan: warning: the page " +
                                 server.Address("/index.html") +
                                 " did not finish loading in 1 s and was scanned as it stood; "
                                 "frames not loaded: " +
                                 server.Address("/slow.html") + "\n"),
              std::string::npos)
        << result.strErr;
}

// A per-job TMPDIR is often long: the browser's folder then goes where its socket path fits.
TEST_F(CliChromiumTest, ScansTheExampleSiteWithAHundredCharacterTemporaryFolder) {
    const ScratchFolder temp(100);
    // Without the exact length the test could pass on a path short enough to give no trouble.
    ASSERT_EQ(temp.Inner().string().size(), 100u);
    const ProgramResult result =
        RunScan({"--browser", "chromium", (ExamplesFolder() / "index.html").string()},
                {"TMPDIR=" + temp.Inner().string()});
    ASSERT_TRUE(result.bExited && result.nStatus == 0) << result.strErr;
    // The leading line break ties the number to the start of a line, so a count such as 129 would
    // not match.
    EXPECT_NE(result.strOut.find("\n29 items in 3 documents"), std::string::npos) << result.strOut;
    // Whether the browser's folder was made here or elsewhere, nothing of it may be left here
    // after the run.
    EXPECT_TRUE(std::filesystem::is_empty(temp.Inner()));
}

// A page whose script never ends fails the scan when the wait for one answer runs out, with
// one line that says what was awaited and which option sets the wait.
TEST_F(CliChromiumTest, APageThatDoesNotAnswerEndsTheScanWithAnError) {
    LoopbackServer server(PageMap{
        {"/index.html", "<a href='/a'>First</a><script>for (;;) {}</script>"},
    });
    // The load timeout of 1 s does not turn this into a partial scan, because the endless script
    // also keeps the page from answering. The wait of 5 s is given here, so RunScan does not add
    // its 120 s.
    const ProgramResult result = RunScan({"--browser", "chromium", "--load-timeout", "1",
                                          "--browser-timeout", "5", server.Address("/index.html")});
    ASSERT_TRUE(result.bExited);
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_EQ(result.strOut, "");
    // The comparison stops before the name of the awaited answer, so the test does not depend on
    // which request was the one to meet the endless script.
    EXPECT_TRUE(result.strErr.starts_with(
        "navmark-scan: error: the page did not answer in 5 s (waiting for the answer to "))
        << result.strErr;
    EXPECT_NE(result.strErr.find("; --browser-timeout sets the wait)"), std::string::npos)
        << result.strErr;
}

TEST_F(CliChromiumTest, InterruptEndsTheBrowserAndTheProgram) {
    // Each signal gets a fresh server, folder and program, so the request count starts from zero
    // and the folder holds only what this run puts there.
    for (const int nSignal : {SIGINT, SIGTERM}) {
        LoopbackServer server(PageMap{{"/slow.html", "<a href='x'>Slow</a>"}});
        server.Hold("/slow.html");
        const ScratchFolder temp;
        // Started directly because RunScan returns only after the program has ended, and the test
        // needs its process id while it runs. The long wait for answers is therefore passed by
        // hand, and keeps a timeout from ending the scan before the signal does.
        ProgramRun run(NAVMARK_SCAN_PROGRAM,
                       {"--browser", "chromium", "--browser-timeout", kTestBrowserTimeoutText,
                        server.Address("/slow.html")},
                       {"TMPDIR=" + temp.Path().string()});
        // Waits until the page is being loaded: the browser runs and has asked for it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server.Requests()["/slow.html"] == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Also catches the loop above giving up after 30 s, when the count would still be 0.
        ASSERT_EQ(server.Requests()["/slow.html"], 1);
        // The browser is looked up before the signal is sent, since it can no longer be found as a
        // child once the program has ended.
        const std::vector<pid_t> vecBrowsers = ChildrenNamed(run.Pid(), "chromium");
        ASSERT_EQ(vecBrowsers.size(), 1u);
        ::kill(run.Pid(), nSignal);
        const ProgramResult result = run.Wait(std::chrono::seconds(30));
        // The program must die of the signal itself, not exit with 128 + the signal as
        // chromium_holder does; nStatus then holds the signal's number.
        EXPECT_FALSE(result.bExited) << result.strErr;
        EXPECT_EQ(result.nStatus, nSignal);
        // The browser's process id serves as the id of its group, so helper processes left running
        // there would be noticed as well as the browser itself.
        EXPECT_TRUE(GroupEndsWithin(vecBrowsers[0], std::chrono::seconds(5)));
        EXPECT_TRUE(std::filesystem::is_empty(temp.Path())) << "the profile folder is left";
    }
}

} // namespace
} // namespace NavmarkChromiumTest
