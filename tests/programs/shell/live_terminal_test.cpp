// navmark-shell --browser chromium at a terminal: text typed at the prompt outside ASCII
// reaches the live page, and the server, as the characters typed (UTF-8, percent-encoded).
#include "chromium_test_support.h"
#include "loopback_server.h"
#include "terminal_session.h"

#include <gtest/gtest.h>

namespace {

// Runs the shell program at a terminal against a small form site and follows one typed text from
// the prompt to the request. The text is checked in the change line, in the list, in the address
// shown after the submit and in the field the server received. The program runs beside the test,
// so each step waits for its output before the next is typed.
TEST(LiveTerminal, SendsTextTypedInAnyLanguageToTheServerAsUtf8) {
    if (const auto optMissing = NavmarkChromiumTest::MissingBrowser()) {
        GTEST_SKIP() << *optMissing;
    }
    // The form names no method and so submits by GET, which puts the text into the address; the
    // page's charset makes the browser encode it as UTF-8.
    NavmarkChromiumTest::LoopbackServer server(NavmarkChromiumTest::PageMap{
        {"/form.html", R"(<!DOCTYPE html><meta charset="utf-8"><form action="/search">)"
                       R"(<input type="text" name="name"><input type="submit" value="Go">)"
                       R"(</form>)"},
        {"/search", R"(<!DOCTYPE html><p>Found</p>)"}});
    NavmarkShellTest::TerminalSession terminal(
        {NAVMARK_SHELL_PROGRAM, "--browser", "chromium", server.Address("/form.html")});
    ASSERT_TRUE(terminal.WaitFor("navmark> ", std::chrono::seconds(60))) << terminal.Output();
    // A carriage return is what the Enter key sends at a terminal.
    terminal.Type("type 0 Zoé 東京\r");
    ASSERT_TRUE(
        terminal.WaitFor("changed 0 TextBox Zoé 東京 [text, value \"Zoé 東京\"] (was str_a"))
        << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    terminal.Type("list\r");
    ASSERT_TRUE(terminal.WaitFor("Zoé 東京")) << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    terminal.Type("press 1\r");
    ASSERT_TRUE(terminal.WaitFor("/search?name=")) << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    // The address the browser shows holds the text percent-encoded as UTF-8.
    EXPECT_NE(terminal.Output().find("/search?name=Zo%C3%A9+%E6%9D%B1%E4%BA%AC"), std::string::npos)
        << terminal.Output();
    // Without this flag the loop would pass when no search request had arrived.
    bool bReceived = false;
    for (const auto& request : server.Received()) {
        if (request.strPath == "/search") {
            bReceived = true;
            const auto it = request.mapParams.find("name");
            ASSERT_NE(it, request.mapParams.end());
            EXPECT_EQ(it->second, "Zo\xc3\xa9 東京");
        }
    }
    EXPECT_TRUE(bReceived);
    terminal.Type("quit\r");
    EXPECT_EQ(terminal.Wait(std::chrono::seconds(30)), 0);
}

} // namespace
