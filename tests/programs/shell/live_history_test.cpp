// The live session's history, root, statuses and dialogs: back and forward over the frames'
// navigations and the top's alike, a file outside the root refused, a document that came with
// an error status told, a page that opens dialogs without end never blocking the session, and
// a page whose renderer crashed shown again in a new browser.
#include "browser/chromium/chromium_error.h"
#include "live_shell_test.h"
#include "loopback_server.h"
#include "programs/shell/restarting_backend.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using NavmarkChromiumTest::LoopbackServer;
using NavmarkShell::ActionKind;
using NavmarkShell::Answer;
using NavmarkShell::Command;
using NavmarkShell::CommandKind;

class LiveHistory : public NavmarkShellTest::LiveShellTest {
protected:
    Answer Follow(int nItem) { return Act(ActionKind::Follow, nItem); }
    std::string TextOf(int nItem) const { return ItemAt(nItem).strText; }
    static std::string Joined(const std::vector<std::string>& vecTexts) {
        std::string str;
        for (const std::string& strText : vecTexts) {
            str += strText + "; ";
        }
        return str;
    }
};

struct FramePage {
    const char* pszName;
    const char* pszIndex; // a page whose item 0 leads the top to /top.html; a frame shows
                          // /menu.html, whose link is item 1
    int nMenuDocument;    // the document of that frame
};

class FrameHistory : public LiveHistory, public testing::WithParamInterface<FramePage> {};

// A link followed in a frame (of a frameset, or an inline frame) is a step in the history:
// back shows the frame's document before it, with the list of the page as it is then.
TEST_P(FrameHistory, GoesBackAndForwardOverTheFramesNavigations) {
    LoopbackServer server(NavmarkChromiumTest::PageMap{
        {"/index.html", GetParam().pszIndex},
        {"/menu.html", R"(<!DOCTYPE html><a href="/spring.html">Spring</a>)"},
        {"/spring.html", R"(<!DOCTYPE html><a href="/menu.html">Menu</a> <a href="/x">X</a>)"},
        {"/top-link.html", R"(<!DOCTYPE html><a href="/top.html" target="_top">Top</a>)"},
        {"/top.html", R"(<!DOCTYPE html><a href="/index.html">Home</a>)"}});
    const int nMenu = GetParam().nMenuDocument;
    ASSERT_DONE(Run(CommandKind::Open, server.Address("/index.html")));
    EXPECT_EQ(Run(CommandKind::Back).optError->strCode, "no_history");
    EXPECT_EQ(Run(CommandKind::Forward).optError->strCode, "no_history");
    // Item 0: the top's own link; item 1: the frame's.
    ASSERT_EQ(TextOf(1), "Spring");
    ASSERT_DONE(Follow(1));
    ASSERT_EQ(Address(nMenu), server.Address("/spring.html"));

    const Answer back = Run(CommandKind::Back);
    ASSERT_FALSE(back.optError) << back.optError->strCode << ": " << back.optError->strMessage;
    EXPECT_TRUE(back.bWholeList);
    EXPECT_EQ(Address(0), server.Address("/index.html"));
    EXPECT_EQ(Address(nMenu), server.Address("/menu.html"));
    EXPECT_EQ(TextOf(1), "Spring");
    // The list is the page's: the next action takes its numbers.
    ASSERT_DONE(Follow(1));
    ASSERT_DONE(Run(CommandKind::Back));

    ASSERT_DONE(Run(CommandKind::Forward));
    EXPECT_EQ(Address(nMenu), server.Address("/spring.html"));
    EXPECT_EQ(TextOf(1), "Menu");

    // The top's own navigation, in the same history.
    ASSERT_DONE(Follow(0));
    ASSERT_EQ(Address(0), server.Address("/top.html"));
    ASSERT_DONE(Run(CommandKind::Back));
    EXPECT_EQ(Address(0), server.Address("/index.html"));
    EXPECT_EQ(Address(nMenu), server.Address("/spring.html"));
    ASSERT_DONE(Run(CommandKind::Forward));
    EXPECT_EQ(Address(0), server.Address("/top.html"));
    EXPECT_EQ(TextOf(0), "Home");

    const Answer history = Run(CommandKind::History);
    ASSERT_TRUE(history.optHistory);
    ASSERT_EQ(history.optHistory->size(), 3u);
    EXPECT_EQ((*history.optHistory)[0].strAddress, server.Address("/index.html"));
    EXPECT_EQ((*history.optHistory)[1].strAddress, server.Address("/index.html"));
    EXPECT_EQ((*history.optHistory)[2].strAddress, server.Address("/top.html"));
    EXPECT_TRUE((*history.optHistory)[2].bCurrent);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameHistory,
    testing::Values(FramePage{"Frameset",
                              R"(<frameset cols="*,*"><frame src="/top-link.html">)"
                              R"(<frame src="/menu.html"></frameset>)",
                              2},
                    FramePage{"InlineFrame",
                              R"(<!DOCTYPE html><a href="/top.html">Top</a>)"
                              R"(<iframe src="/menu.html"></iframe>)",
                              1}),
    [](const testing::TestParamInfo<FramePage>& param) { return param.param.pszName; });

TEST_F(LiveHistory, RefusesToOpenAFileOutsideTheRoot) {
    NavmarkChromiumTest::ScratchFolder scratch;
    std::filesystem::create_directories(scratch.Path() / "site");
    std::ofstream(scratch.Path() / "site/index.html") << R"(<!DOCTYPE html><a href="x">X</a>)";
    std::ofstream(scratch.Path() / "outside.html") << R"(<!DOCTYPE html><a href="y">Y</a>)";
    ASSERT_DONE(Run(CommandKind::Open, (scratch.Path() / "site/index.html").string()));
    for (const std::string& strPage :
         {std::string("/etc/hostname"), std::string("file:///etc/hostname"),
          (scratch.Path() / "outside.html").string()}) {
        const Answer answer = Run(CommandKind::Open, strPage);
        ASSERT_TRUE(answer.optError) << strPage;
        EXPECT_EQ(answer.optError->strCode, "outside_root") << answer.optError->strMessage;
        EXPECT_TRUE(Address(0).ends_with("/site/index.html")) << Address(0);
    }
}

// A session whose first page is a web address has no folder for a root: no file opens in it.
TEST_F(LiveHistory, RefusesEveryFileAfterAWebPageFirst) {
    LoopbackServer server(
        NavmarkChromiumTest::PageMap{{"/index.html", R"(<!DOCTYPE html><a href="x">X</a>)"}});
    ASSERT_DONE(Run(CommandKind::Open, server.Address("/index.html")));
    for (const std::string& strPage :
         {std::string("/etc/hostname"), std::string("file:///etc/hostname")}) {
        const Answer answer = Run(CommandKind::Open, strPage);
        ASSERT_TRUE(answer.optError) << strPage;
        EXPECT_EQ(answer.optError->strCode, "outside_root") << answer.optError->strMessage;
        EXPECT_EQ(Address(0), server.Address("/index.html"));
    }
}

TEST_F(LiveHistory, TellsOfADocumentThatCameWithAnErrorStatus) {
    LoopbackServer server(NavmarkChromiumTest::PageMap{
        {"/index.html",
         R"(<!DOCTYPE html><a href="/gone.html">Gone</a>)"
         R"( <a href="/broken.html">Broken</a> <iframe src="/inner.html"></iframe>)"},
        {"/broken.html", R"(<!DOCTYPE html><p>Not implemented</p>)"},
        {"/inner.html", R"(<!DOCTYPE html><a href="/index.html">In</a>)"}});
    server.SetStatus("/broken.html", 501);
    server.SetStatus("/inner.html", 404);
    const Answer opened = Run(CommandKind::Open, server.Address("/index.html"));
    ASSERT_FALSE(opened.optError);
    // The frame's document came with 404, told once.
    EXPECT_EQ(opened.vecWarnings.size(), 1u) << Joined(opened.vecWarnings);
    EXPECT_NE(Joined(opened.vecWarnings).find("/inner.html came with HTTP status 404"),
              std::string::npos)
        << Joined(opened.vecWarnings);
    EXPECT_TRUE(Run(CommandKind::List).vecWarnings.empty());

    const Answer gone = Follow(0);
    ASSERT_FALSE(gone.optError);
    EXPECT_NE(Joined(gone.vecWarnings).find("/gone.html came with HTTP status 404"),
              std::string::npos)
        << Joined(gone.vecWarnings);
    ASSERT_DONE(Run(CommandKind::Back));
    const Answer broken = Follow(1);
    ASSERT_FALSE(broken.optError);
    EXPECT_NE(Joined(broken.vecWarnings).find("/broken.html came with HTTP status 501"),
              std::string::npos)
        << Joined(broken.vecWarnings);
    // Loaded again, it is told again.
    const Answer reloaded = Run(CommandKind::Reload);
    EXPECT_NE(Joined(reloaded.vecWarnings).find("HTTP status 501"), std::string::npos)
        << Joined(reloaded.vecWarnings);
}

TEST_F(LiveHistory, AnswersDialogsSoThatTheyNeverBlockTheSession) {
    LoopbackServer server(NavmarkChromiumTest::PageMap{
        {"/alerts.html", R"(<!DOCTYPE html><a href="/calm.html">Calm</a>)"
                         R"(<form><input type="text" name="q"></form>)"
                         R"(<script>setInterval(() => alert('hello ' + 1), 50);</script>)"},
        {"/calm.html", R"(<!DOCTYPE html><a href="/alerts.html">Again</a>)"}});
    const Answer opened = Run(CommandKind::Open, server.Address("/alerts.html"));
    ASSERT_FALSE(opened.optError) << opened.optError->strMessage;
    std::vector<std::string> vecWarnings = opened.vecWarnings;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 5; ++i) {
        const Answer listed = Run(CommandKind::List);
        ASSERT_FALSE(listed.optError) << listed.optError->strMessage;
        vecWarnings.insert(vecWarnings.end(), listed.vecWarnings.begin(), listed.vecWarnings.end());
        Command type;
        type.kind = CommandKind::Act;
        type.nItem = 1;
        type.action = {ActionKind::Type, "typed " + std::to_string(i), {}};
        const Answer typed = m_pSession->Execute(type);
        ASSERT_FALSE(typed.optError) << typed.optError->strMessage;
        EXPECT_EQ(TextOf(1), "typed " + std::to_string(i));
        vecWarnings.insert(vecWarnings.end(), typed.vecWarnings.begin(), typed.vecWarnings.end());
    }
    // Each dialog told as a warning with its text.
    EXPECT_NE(Joined(vecWarnings).find("dismissed: alert: hello 1"), std::string::npos)
        << Joined(vecWarnings);
    // Another page opens after it, and the way back still works.
    ASSERT_DONE(Follow(0));
    EXPECT_EQ(Address(0), server.Address("/calm.html"));
    ASSERT_DONE(Run(CommandKind::Back));
    ASSERT_DONE(Run(CommandKind::Open, server.Address("/calm.html")));
    EXPECT_EQ(TextOf(0), "Again");
}

} // namespace

namespace {

// A page whose renderer crashed: the browser goes with it, and the next command starts a new
// one on the same page.
TEST(CrashedPage, IsShownAgainInANewBrowser) {
    if (const auto optMissing = NavmarkChromiumTest::MissingBrowser()) {
        GTEST_SKIP() << *optMissing;
    }
    LoopbackServer server(NavmarkChromiumTest::PageMap{
        {"/index.html", R"(<!DOCTYPE html><a href="/other.html">Other</a>)"}});
    NavmarkShell::RestartingBackend backend(NavmarkChromiumTest::TestOptions(), {});
    NavmarkShell::Session session(backend, {});
    Command open;
    open.kind = CommandKind::Open;
    open.strArgument = server.Address("/index.html");
    ASSERT_FALSE(session.Execute(open).optError);
    ASSERT_NE(backend.Current(), nullptr);
    const pid_t nFirst = backend.Current()->Browser().ProcessId();
    // The renderers of its page end as a crash ends them.
    int nKilled = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string strName = entry.path().filename().string();
        if (strName.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t nPid = std::stoi(strName);
        std::ifstream cmdline(entry.path() / "cmdline");
        // (A renderer writes its arguments over its command line, as one text.)
        bool bRenderer = false;
        for (std::string strArgument; std::getline(cmdline, strArgument, '\0');) {
            bRenderer = bRenderer || strArgument.find("--type=renderer") != std::string::npos;
        }
        if (bRenderer && ::getpgid(nPid) == nFirst) {
            nKilled += ::kill(nPid, SIGKILL) == 0 ? 1 : 0;
        }
    }
    ASSERT_GT(nKilled, 0) << "no renderer of the browser found";
    // The browser tells of the crash at once (a command sent before that message is read
    // would wait on the page until its time runs out).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Command reload;
    reload.kind = CommandKind::Reload;
    // The crash is seen before the command waits on the page.
    Answer reloaded;
    for (int i = 0; i < 50; ++i) {
        reloaded = session.Execute(reload);
        std::string strWarnings;
        for (const std::string& strWarning : reloaded.vecWarnings) {
            strWarnings += strWarning;
        }
        if (strWarnings.find("a new browser was started") != std::string::npos) {
            break;
        }
    }
    ASSERT_FALSE(reloaded.optError) << reloaded.optError->strMessage;
    ASSERT_NE(backend.Current(), nullptr);
    EXPECT_NE(backend.Current()->Browser().ProcessId(), nFirst);
    ASSERT_EQ(session.Current()->result.report.vecItems.size(), 1u);
    EXPECT_EQ(session.Current()->result.report.vecItems[0].strText, "Other");
    // The first browser is gone, reaped.
    EXPECT_NE(::kill(nFirst, 0), 0);
}

} // namespace
