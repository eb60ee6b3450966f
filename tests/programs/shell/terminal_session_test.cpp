// navmark-shell as a person uses it at a terminal: text in any language typed at the prompt,
// Ctrl-C dropping the line typed (the session goes on), Ctrl-D ending it on a line of its own,
// and a list longer than the screen cut to a screenful that says how to see the rest.
#include "chromium_test_support.h"
#include "terminal_session.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using NavmarkShellTest::TerminalSession;

const std::string kProgram = NAVMARK_SHELL_PROGRAM;

std::string ExamplePage() {
    return (NavmarkChromiumTest::ExamplesFolder() / "index.html").string();
}

TEST(TerminalSession, TakesTextInAnyLanguageTypedAtThePrompt) {
    TerminalSession terminal({kProgram, ExamplePage()});
    ASSERT_TRUE(terminal.WaitFor("navmark> ")) << terminal.Output();
    terminal.Type("type 6 Zoé 東京\r");
    ASSERT_TRUE(
        terminal.WaitFor("changed 6 TextBox Zoé 東京 [text, value \"Zoé 東京\"] (was str_a"))
        << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    terminal.Type("list 6\r");
    ASSERT_TRUE(terminal.WaitFor("1     0    1  Zoé 東京")) << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    terminal.Type("find 東京\r");
    ASSERT_TRUE(terminal.WaitFor("Zoé 東京")) << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    terminal.Type("find 日本\r");
    ASSERT_TRUE(terminal.WaitFor("no item found")) << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    terminal.Type("select 8 Äpfel\r");
    ASSERT_TRUE(terminal.WaitFor("no option \"Äpfel\"")) << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    terminal.Type("quit\r");
    EXPECT_EQ(terminal.Wait(), 0);
}

TEST(TerminalSession, CtrlCDropsTheLineAndCtrlDEndsOnANewLine) {
    TerminalSession terminal({kProgram, ExamplePage()});
    ASSERT_TRUE(terminal.WaitFor("navmark> ")) << terminal.Output();
    terminal.Type("type 6 never sent");
    ASSERT_TRUE(terminal.WaitFor("never sent"));
    terminal.Type("\x03");
    ASSERT_TRUE(terminal.WaitFor("^C")) << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> ")) << terminal.Output();
    // The session goes on, and the dropped line did nothing.
    terminal.Type("list 6\r");
    ASSERT_TRUE(terminal.WaitFor("str_a")) << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    // A Ctrl-C at an empty prompt too.
    terminal.Type("\x03");
    ASSERT_TRUE(terminal.WaitFor("navmark> ")) << terminal.Output();
    terminal.Type("\x04");
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Output();
    // Nothing after the last prompt but the line's end: a shell's prompt starts on a new line.
    const std::string strEnd = terminal.OutputSinceFound();
    EXPECT_NE(strEnd.find('\n'), std::string::npos) << "[" << strEnd << "]";
    EXPECT_EQ(strEnd.find_first_not_of("\r\n^D"), std::string::npos) << "[" << strEnd << "]";
}

TEST(TerminalSession, CutsAListLongerThanTheScreenAndSaysHowToSeeTheRest) {
    NavmarkChromiumTest::ScratchFolder scratch;
    std::string strPage;
    for (int i = 0; i < 100; ++i) {
        strPage += "<a href=\"#" + std::to_string(i) + "\">link " + std::to_string(i) + "</a>\n";
    }
    std::ofstream(scratch.Path() / "long.html") << strPage;
    TerminalSession terminal({kProgram, (scratch.Path() / "long.html").string()}, 24);
    const std::string strAddress = "file://" + (scratch.Path() / "long.html").string();
    // 24 rows: 20 items, the header, the line that says how to see the rest, the prompt.
    ASSERT_TRUE(terminal.WaitFor("link 19  [-> " + strAddress + "#19]\r\n80 more: list 20-\r\n"))
        << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("100 items in 1 document"));
    EXPECT_EQ(terminal.Output().find("link 20"), std::string::npos);
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    terminal.Type("list 20-\r");
    ASSERT_TRUE(terminal.WaitFor("link 39  [-> " + strAddress + "#39]\r\n60 more: list 40-\r\n"))
        << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    terminal.Type("list 90-\r");
    ASSERT_TRUE(terminal.WaitFor("link 99  [-> " + strAddress + "#99]\r\n")) << terminal.Output();
    ASSERT_TRUE(terminal.WaitFor("navmark> "));
    EXPECT_EQ(terminal.Output().find("more: list 100-"), std::string::npos);
    terminal.Type("quit\r");
    EXPECT_EQ(terminal.Wait(), 0);
}

} // namespace
