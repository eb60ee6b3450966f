// The session in a live Chromium against a loopback server of the test's own: a form posted
// with what was typed, chosen and checked, links followed in frames and out of them, a page
// that changed under the session refusing a number.
#include "acceptance_site.h"
#include "live_shell_test.h"
#include "loopback_server.h"
#include "programs/shell/embedded_backend.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using NavmarkChromiumTest::LoopbackServer;
using NavmarkShell::ActionKind;
using NavmarkShell::Answer;
using NavmarkShell::Command;
using NavmarkShell::CommandKind;

class LiveSession : public NavmarkShellTest::LiveShellTest {
protected:
    Answer Open(const std::string& strAddress) { return Run(CommandKind::Open, strAddress); }

    // The browser's failures in the last scan, for messages.
    std::string Warnings() const {
        std::string str;
        for (const std::string& strWarning : m_pSession->Current()->result.vecWarnings) {
            str += strWarning + "; ";
        }
        return str;
    }

    // The requests of the method that the server received, each path with its fields.
    static std::vector<NavmarkChromiumTest::ReceivedRequest> Requests(LoopbackServer& server,
                                                                      const std::string& strPath) {
        std::vector<NavmarkChromiumTest::ReceivedRequest> vecFound;
        for (const auto& request : server.Received()) {
            if (request.strPath == strPath) {
                vecFound.push_back(request);
            }
        }
        return vecFound;
    }
};

TEST_F(LiveSession, PostsTheFormWithWhatWasTypedChosenAndChecked) {
    LoopbackServer server(NavmarkChromiumTest::PageMap{
        {"/form.html", R"(<!DOCTYPE html><form method="post" action="/post">)"
                       R"(<input type="text" name="q">)"
                       R"(<input type="text" name="author" value="Austen">)"
                       R"(<select name="kind"><option>Books</option><option>Films</option>)"
                       R"(<option value="m">Music</option></select>)"
                       R"(<input type="checkbox" name="news" value="yes">)"
                       R"(<input type="checkbox" name="terms" value="ok" checked>)"
                       R"(<input type="radio" name="plan" value="child">)"
                       R"(<input type="radio" name="plan" value="adult" checked>)"
                       R"(<input type="submit" name="go" value="Search"></form>)"}});
    ASSERT_DONE(Open(server.Address("/form.html")));
    // 0 q (labelled), 1 author, 2 kind, 3 news, 4 terms, 5 the first radio button, 6 submit.
    ASSERT_EQ(ItemAt(0).strText, "str_a");
    // Text that would break out of a script, were it ever written into one.
    const std::string strTyped = "Pride & \"Prejudice\" '); alert(1); //</script> é";
    ASSERT_DONE(Act(ActionKind::Type, 0, strTyped));
    EXPECT_EQ(ItemAt(0).strText, strTyped);
    ASSERT_DONE(Act(ActionKind::Type, 1, ""));
    ASSERT_DONE(Act(ActionKind::Select, 2, "Music"));
    EXPECT_EQ(ItemAt(2).strText, "Music");
    ASSERT_DONE(Act(ActionKind::Check, 3));
    ASSERT_DONE(Act(ActionKind::Uncheck, 4));
    ASSERT_DONE(Act(ActionKind::Choose, 5));
    EXPECT_EQ(Act(ActionKind::Select, 2, "Plays").optError->strCode, "no_option");
    ASSERT_DONE(Act(ActionKind::Press, 6));

    std::vector<NavmarkChromiumTest::ReceivedRequest> vecPosts;
    for (const auto& request : server.Received()) {
        if (request.strMethod == "POST") {
            vecPosts.push_back(request);
        }
    }
    ASSERT_EQ(vecPosts.size(), 1u);
    const std::multimap<std::string, std::string> mapExpected{{"q", strTyped},   {"author", ""},
                                                              {"kind", "m"},     {"news", "yes"},
                                                              {"plan", "child"}, {"go", "Search"}};
    EXPECT_EQ(vecPosts[0].mapParams, mapExpected) << vecPosts[0].strBody;
    EXPECT_TRUE(Address(0).ends_with("/post")) << Address(0);
}

TEST_F(LiveSession, FollowsLinksInAFrameAndOutOfIt) {
    LoopbackServer server(NavmarkChromiumTest::PageMap{
        {"/index.html", R"(<!DOCTYPE html><a href="/top.html">Top</a>)"
                        R"(<iframe src="/news.html"></iframe>)"},
        {"/news.html", R"(<!DOCTYPE html><a href="/spring.html">Spring</a>)"
                       R"( <a href="/top.html" target="_top">Leave</a>)"},
        {"/spring.html", R"(<!DOCTYPE html><a href="/news.html">Back to news</a>)"},
        {"/top.html", R"(<!DOCTYPE html><a href="/index.html">Home</a>)"}});
    ASSERT_DONE(Open(server.Address("/index.html")));
    ASSERT_EQ(ItemAt(1).strText, "Spring");
    ASSERT_EQ(ItemAt(1).nDocIndex, 1);
    // The frame shows the link's page; the top document stays.
    const Answer followed = Act(ActionKind::Follow, 1);
    ASSERT_FALSE(followed.optError) << followed.optError->strMessage;
    EXPECT_TRUE(followed.bWholeList);
    EXPECT_EQ(Address(0), server.Address("/index.html"));
    EXPECT_EQ(Address(1), server.Address("/spring.html"));
    EXPECT_EQ(ItemAt(1).strText, "Back to news");
    ASSERT_DONE(Act(ActionKind::Follow, 1));
    EXPECT_EQ(Address(1), server.Address("/news.html"));
    // A link of the frame that targets the top shows its page in place of the whole one.
    ASSERT_EQ(ItemAt(2).strText, "Leave");
    ASSERT_DONE(Act(ActionKind::Follow, 2));
    ASSERT_EQ(Address(0), server.Address("/top.html")) << Warnings();
    EXPECT_EQ(ItemAt(0).strText, "Home");
    // And the new top page is acted on in its turn.
    ASSERT_DONE(Act(ActionKind::Follow, 0));
    EXPECT_EQ(Address(0), server.Address("/index.html"));
}

TEST_F(LiveSession, FollowsFileLinksOnlyWithinTheRootFolder) {
    NavmarkChromiumTest::ScratchFolder scratch;
    std::filesystem::create_directories(scratch.Path() / "site");
    std::ofstream(scratch.Path() / "site/index.html")
        << R"(<!DOCTYPE html><a href="../outside.html">Out</a> <a href="inner.html">In</a>)";
    std::ofstream(scratch.Path() / "site/inner.html")
        << R"(<!DOCTYPE html><a href="index.html">Home</a>)";
    std::ofstream(scratch.Path() / "outside.html")
        << R"(<!DOCTYPE html><a href="x.html">Secret</a>)";
    ASSERT_DONE(Open((scratch.Path() / "site/index.html").string()));
    const Answer out = Act(ActionKind::Follow, 0);
    ASSERT_TRUE(out.optError);
    EXPECT_EQ(out.optError->strCode, "outside_root") << out.optError->strMessage;
    EXPECT_TRUE(Address(0).ends_with("/site/index.html")) << Address(0);
    ASSERT_DONE(Act(ActionKind::Follow, 1));
    EXPECT_TRUE(Address(0).ends_with("/site/inner.html")) << Address(0);
    EXPECT_EQ(ItemAt(0).strText, "Home");
}

// marks: the example site's picture, with a badge for every item of the list shown.
TEST_F(LiveSession, DrawsTheMarksOfTheListShown) {
    NavmarkChromiumTest::ScratchFolder scratch;
    ASSERT_DONE(Open(NAVMARK_EXAMPLE_PAGES "/index.html"));
    Command command;
    command.kind = CommandKind::Marks;
    command.strArgument = (scratch.Path() / "marks.png").string();
    const Answer answer = m_pSession->Execute(command);
    ASSERT_FALSE(answer.optError) << answer.optError->strMessage;
    ASSERT_TRUE(answer.optMarks);
    EXPECT_EQ(answer.optMarks->vecBadges.size(), 29u);
    std::ifstream png(scratch.Path() / "marks.png", std::ios::binary);
    std::string strSignature(8, '\0');
    png.read(strSignature.data(), 8);
    EXPECT_EQ(strSignature, "\x89PNG\r\n\x1a\n");
}

TEST_F(LiveSession, RefusesANumberThePageNoLongerHolds) {
    // The page puts a link before the others once the server says so, once (polls may overlap).
    LoopbackServer server(NavmarkChromiumTest::PageMap{
        {"/changing.html",
         R"(<!DOCTYPE html><a href="/a.html">Home</a><form><input type="text" name="q"></form>)"
         R"(<script>let done = false; const timer = setInterval(async () => {)"
         R"(  if (done || (await (await fetch('/flag')).text()) !== 'on' || done) return;)"
         R"(  done = true; clearInterval(timer);)"
         R"(  document.body.insertAdjacentHTML('afterbegin', '<a href="/n.html">New</a>');)"
         R"(  fetch('/changed');)"
         R"(}, 50);</script>)"},
        {"/flag", "off"},
        {"/changed", ""}});
    ASSERT_DONE(Open(server.Address("/changing.html")));
    ASSERT_EQ(ItemAt(1).kind, NavmarkIEHelper::LinkKind::TextBox);
    server.SetPage("/flag", "on");
    // The page asks for /changed once the link is in place. (A poll answered "on" does not
    // say that the page has read the answer yet, and polls may overlap.)
    for (int i = 0; i < 500 && server.Requests()["/changed"] == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(server.Requests()["/changed"], 1) << "the page did not change";
    const Answer answer = Act(ActionKind::Type, 1, "typed");
    ASSERT_TRUE(answer.optError);
    EXPECT_EQ(answer.optError->strCode, "stale") << answer.optError->strMessage;
    EXPECT_TRUE(answer.bWholeList);
    EXPECT_EQ(ItemAt(0).strText, "New");
    // Nothing was typed: the text box still holds its label.
    EXPECT_EQ(ItemAt(2).kind, NavmarkIEHelper::LinkKind::TextBox);
    EXPECT_EQ(ItemAt(2).strText, "str_a");
    // The new number is acted on.
    ASSERT_DONE(Act(ActionKind::Type, 2, "typed"));
    EXPECT_EQ(ItemAt(2).strText, "typed");
}

// Today's forms by number, with every control an item: each form filled and submitted, and the
// server receives exactly what was typed and chosen (and no label).
TEST_F(LiveSession, FillsAndSubmitsTodaysFormsByNumber) {
    LoopbackServer server(
        NavmarkChromiumTest::PageMap{{"/site.html", NavmarkShellTest::kTodaysForms},
                                     {"/login", "logged in"},
                                     {"/comment", "thanks"},
                                     {"/search", "found"},
                                     {"/help.html", "help"}});
    m_pBackend->SetItemSet(NavmarkItems::ItemSet::All);
    ASSERT_DONE(Open(server.Address("/site.html")));
    NavmarkShellTest::ExpectTodaysFormsItems(m_pSession->Current()->result.report.vecItems);

    // The login form: an e-mail box, a password box and a <button>.
    ASSERT_DONE(Act(ActionKind::Type, 1, "reader@example.org"));
    ASSERT_DONE(Act(ActionKind::Type, 2, "s3cret pass"));
    EXPECT_EQ(ItemAt(2).strText,
              "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_EQ(ItemAt(2).state.optValue, "s3cret pass");
    ASSERT_DONE(Act(ActionKind::Press, 3));
    auto vecLogins = Requests(server, "/login");
    ASSERT_EQ(vecLogins.size(), 1u);
    EXPECT_EQ(vecLogins[0].strMethod, "POST");
    EXPECT_EQ(vecLogins[0].mapParams,
              (std::multimap<std::string, std::string>{{"email", "reader@example.org"},
                                                       {"password", "s3cret pass"}}))
        << vecLogins[0].strBody;

    // The comment form: a textarea, a radio group of three, a check box, a multiple list.
    ASSERT_DONE(Open(server.Address("/site.html")));
    ASSERT_DONE(Act(ActionKind::Type, 4, "A fine read,\nthank you"));
    ASSERT_DONE(Act(ActionKind::Choose, 7));
    EXPECT_EQ(ItemAt(6).state.optChecked, false);
    EXPECT_EQ(ItemAt(7).state.optChecked, true);
    ASSERT_DONE(Act(ActionKind::Check, 8));
    EXPECT_EQ(ItemAt(8).state.optChecked, true);
    const Answer again = Act(ActionKind::Check, 8);
    ASSERT_FALSE(again.optError);
    EXPECT_EQ(again.strMessage, "item 8 is already checked");
    ASSERT_DONE(Act(ActionKind::Select, 9, "Music"));
    EXPECT_EQ(ItemAt(9).state.optChosen, (std::vector<std::string>{"Films", "Music"}));
    ASSERT_DONE(Act(ActionKind::Press, 10));
    auto vecComments = Requests(server, "/comment");
    ASSERT_EQ(vecComments.size(), 1u);
    EXPECT_EQ(vecComments[0].mapParams,
              (std::multimap<std::string, std::string>{{"comment", "A fine read,\r\nthank you"},
                                                       {"rating", "poor"},
                                                       {"notify", "yes"},
                                                       {"topics", "films"},
                                                       {"topics", "music"},
                                                       {"token", "t1"}}))
        << vecComments[0].strBody;

    // The search box, typed into, and then pressed without typing: no label goes out.
    ASSERT_DONE(Open(server.Address("/site.html")));
    ASSERT_DONE(Act(ActionKind::Type, 11, "austen"));
    ASSERT_DONE(Act(ActionKind::Press, 13));
    ASSERT_DONE(Open(server.Address("/site.html")));
    ASSERT_DONE(Act(ActionKind::Press, 13));
    auto vecSearches = Requests(server, "/search");
    ASSERT_EQ(vecSearches.size(), 2u);
    EXPECT_EQ(vecSearches[0].mapParams, (std::multimap<std::string, std::string>{{"q", "austen"}}));
    EXPECT_EQ(vecSearches[1].mapParams, (std::multimap<std::string, std::string>{{"q", ""}}));

    // The embedded loader lists the same items and states for the same page.
    NavmarkChromiumTest::ScratchFolder scratch;
    std::ofstream(scratch.Path() / "site.html") << NavmarkShellTest::kTodaysForms;
    NavmarkShell::EmbeddedBackend embedded({}, {}, [](const std::string&) {});
    embedded.SetItemSet(NavmarkItems::ItemSet::All);
    embedded.Open((scratch.Path() / "site.html").string());
    NavmarkShellTest::ExpectTodaysFormsItems(
        embedded.Scan(NavmarkCli::ProgressObserver()).result.report.vecItems);
}

// The classic items: the scan writes its labels into the empty boxes, and a form submitted
// without typing sends them empty all the same.
TEST_F(LiveSession, SubmitsNoLabelTheScanWrote) {
    LoopbackServer server(NavmarkChromiumTest::PageMap{
        {"/find.html", R"(<!DOCTYPE html><form action="/find"><input type="search" name="q">)"
                       R"(<input type="text" name="who"><input type="text" name="where">)"
                       R"(<input type="submit" value="Go"></form>)"},
        {"/find", "found"}});
    ASSERT_DONE(Open(server.Address("/find.html")));
    ASSERT_EQ(ItemAt(0).strText, "str_a");
    ASSERT_EQ(ItemAt(0).state.optValue, "str_a");
    ASSERT_DONE(Act(ActionKind::Type, 2, "harbour"));
    ASSERT_DONE(Act(ActionKind::Press, 3));
    // A box of a type the modelled browser does not know (search) keeps what is typed too.
    ASSERT_DONE(Open(server.Address("/find.html")));
    ASSERT_DONE(Act(ActionKind::Type, 0, "tide tables"));
    EXPECT_EQ(ItemAt(0).strText, "tide tables");
    ASSERT_DONE(Act(ActionKind::Press, 3));
    auto vecFinds = Requests(server, "/find");
    ASSERT_EQ(vecFinds.size(), 2u);
    EXPECT_EQ(vecFinds[0].mapParams, (std::multimap<std::string, std::string>{
                                         {"q", ""}, {"who", ""}, {"where", "harbour"}}));
    EXPECT_EQ(vecFinds[1].mapParams, (std::multimap<std::string, std::string>{
                                         {"q", "tide tables"}, {"who", ""}, {"where", ""}}));
}

// A page that an action shows and that is still loading at the load timeout is shown as it
// stands, marked as not loaded whole; a page that then loads whole is whole again.
TEST_F(LiveSession, APageCutShortByTheLoadTimeoutIsMarked) {
    NavmarkChromium::ChromiumOptions options = NavmarkChromiumTest::TestOptions();
    options.loadTimeout = std::chrono::seconds(2);
    m_pSession.reset();
    m_pBackend = std::make_unique<NavmarkShell::ChromiumBackend>(options, std::filesystem::path());
    m_pSession =
        std::make_unique<NavmarkShell::Session>(*m_pBackend, NavmarkCli::ProgressObserver());
    LoopbackServer server(NavmarkChromiumTest::PageMap{
        {"/index.html", R"(<!DOCTYPE html><a href="/held.html">Held</a>)"},
        {"/held.html", R"(<!DOCTYPE html><a href="/index.html">Home</a>)"
                       R"(<iframe src="/slow.html"></iframe>)"},
        {"/slow.html", R"(<!DOCTYPE html><a href="/x.html">Never</a>)"}});
    server.Hold("/slow.html");
    ASSERT_DONE(Open(server.Address("/index.html")));
    EXPECT_TRUE(m_pSession->Current()->result.IsComplete());
    ASSERT_DONE(Act(ActionKind::Follow, 0));
    ASSERT_EQ(Address(0), server.Address("/held.html")) << Warnings();
    const auto& result = m_pSession->Current()->result;
    EXPECT_FALSE(result.IsComplete());
    EXPECT_EQ(result.vecDocuments.at(0).strIncomplete, "the page did not finish loading in 2 s");
    ASSERT_DONE(Act(ActionKind::Follow, 0));
    ASSERT_EQ(Address(0), server.Address("/index.html")) << Warnings();
    EXPECT_TRUE(m_pSession->Current()->result.IsComplete()) << Warnings();
}

} // namespace
