// Pages built to harm the one who scans them: control characters never reach the terminal on
// any output format, and pages beyond the limits end in bounded time with a warning.
#include "cli_test_support.h"
#include "programs/common/terminal_text.h"

#include <gtest/gtest.h>

namespace {

using NavmarkCliTest::RunNavmarkScan;
using NavmarkCliTest::ScratchFolder;

struct EscapeCase {
    const char* pszName;
    std::string strText;
    bool bEscapeBackslash;
    const char* pszEscaped;
};

class TerminalTextTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(TerminalTextTest, ControlCharactersAreEscapes) {
    EXPECT_EQ(NavmarkCli::EscapedText(GetParam().strText, GetParam().bEscapeBackslash),
              GetParam().pszEscaped);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalTextTest,
    testing::Values(
        EscapeCase{"Plain", "Caf\xc3\xa9 talks", false, "Caf\xc3\xa9 talks"},
        EscapeCase{"LineBreaks", "a\r\nb\tc", false, "a\\r\\nb\\tc"},
        EscapeCase{"ColourSequence", "\x1b[31mRED", false, "\\u001b[31mRED"},
        EscapeCase{"BellBackspaceFormFeed", "\a\b\f", false, "\\u0007\\b\\f"},
        EscapeCase{"NulAndDelete", std::string("a\0b\x7f", 4), false, "a\\u0000b\\u007f"},
        EscapeCase{"C1ControlInUtf8",
                   "\xc2\x9b"
                   "31m\xc2\xa0",
                   false, "\\u009b31m\xc2\xa0"},
        EscapeCase{"BidiOverrideAndIsolates", "a\u202eb\u2066c\u2067d\u2068e\u2069f", false,
                   "a\\u202eb\\u2066c\\u2067d\\u2068e\\u2069f"},
        EscapeCase{"BidiEmbeddingsAndMarks", "\u202a\u202b\u202c\u202d\u200e\u200f\u061c", false,
                   "\\u202a\\u202b\\u202c\\u202d\\u200e\\u200f\\u061c"},
        EscapeCase{"LineAndParagraphSeparators", "a\u2028b\u2029", false, "a\\u2028b\\u2029"},
        // Neighbours of the escaped characters stand for themselves.
        EscapeCase{"PunctuationKept", "\u2014\u201c\u2026\u2027\u202f\u2065\u206a\u061b\u00e9",
                   false, "\u2014\u201c\u2026\u2027\u202f\u2065\u206a\u061b\u00e9"},
        EscapeCase{"CutOffLead", "a\xe2\x80", false, "a\xe2\x80"},
        EscapeCase{"BackslashKept", "a\\b", false, "a\\b"},
        EscapeCase{"BackslashEscaped", "a\\b", true, "a\\\\b"},
        // Plain runs are passed over eight bytes at a time: what must be escaped is found
        // wherever it stands after them.
        EscapeCase{"ControlPastABlock", "0123456789abcdef\x1b[0m", false,
                   "0123456789abcdef\\u001b[0m"},
        EscapeCase{"DeleteAtABlocksEnd",
                   "0123456\x7f"
                   "89",
                   false, "0123456\\u007f89"},
        EscapeCase{"BackslashPastABlock", "abcdefghij\\k", true, "abcdefghij\\\\k"},
        EscapeCase{"LineBreakPastABlock", "abcdefgh\nijklmnop\r", false, "abcdefgh\\nijklmnop\\r"},
        EscapeCase{"BidiPastABlock", "abcdefghi\u202ez", false, "abcdefghi\\u202ez"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.pszName); });

bool HasControlCharacter(const std::string& str) {
    for (const char ch : str) {
        const auto nByte = static_cast<unsigned char>(ch);
        if ((nByte < 0x20 && ch != '\n' && ch != '\t') || nByte == 0x7F) {
            return true;
        }
    }
    return false;
}

TEST(HostilePageTest, ControlCharactersNeverReachTheTerminal) {
    const ScratchFolder scratch;
    const auto pathPage = scratch.Write(
        "page.html", "<a href=x>A&#27;[31mRED&#7;&#8;&#8;</a>"
                     "<form><input value=\"v&#27;]0;title&#7;\"></form>"
                     "<embed name=\"e&#27;[2J\"><iframe src=\"f&#27;]0;t&#7;.html\"></iframe>"
                     "<iframe src=\"http://x&#27;[5m/\"></iframe>"
                     "<a href=y>photo&#x202E;gnp.exe&#x2028;</a>");
    for (const char* pszFormat : {"--tsv", "--status", "--json"}) {
        const auto run = RunNavmarkScan({pszFormat, pathPage.string()});
        EXPECT_EQ(run.nExitStatus, 0) << pszFormat;
        EXPECT_FALSE(HasControlCharacter(run.strOut)) << pszFormat << ":\n" << run.strOut;
        EXPECT_FALSE(HasControlCharacter(run.strErr)) << pszFormat << ":\n" << run.strErr;
    }
    const auto run = RunNavmarkScan({pathPage.string()});
    EXPECT_NE(run.strOut.find("A\\u001b[31mRED\\u0007\\b\\b"), std::string::npos) << run.strOut;
    // A right-to-left override cannot make the text look like another, nor a line separator
    // break the row.
    for (const char* pszFormat : {"--tsv", "--status"}) {
        const auto textRun = RunNavmarkScan({pszFormat, pathPage.string()});
        EXPECT_NE(textRun.strOut.find("photo\\u202egnp.exe\\u2028"), std::string::npos)
            << pszFormat << ":\n"
            << textRun.strOut;
    }
}

TEST(HostilePageTest, FrameFanOutStopsAtTheDocumentLimit) {
    const ScratchFolder scratch;
    for (int i = 0; i < 21; ++i) {
        const std::string strNext = "f" + std::to_string(i + 1) + ".html";
        scratch.Write("f" + std::to_string(i) + ".html",
                      "<iframe src=" + strNext + "></iframe><iframe src=" + strNext + "></iframe>");
    }
    const auto run =
        RunNavmarkScan({"--max-documents", "300", (scratch.Path() / "f0.html").string()});
    EXPECT_EQ(run.nExitStatus, 3); // the frames beyond the limit are not loaded
    EXPECT_NE(run.strOut.find("in 300 documents"), std::string::npos);
    EXPECT_NE(run.strErr.find("warning: the page reached the limit of 300 documents"),
              std::string::npos)
        << run.strErr;
}

// A page on which the HTML parser fails an assertion (it would end the process) is parsed in a
// child process first: the scan warns, shows it empty and goes on with the rest of the site.
TEST(HostilePageTest, PageTheParserFailsOnEndsWithAWarning) {
    const ScratchFolder scratch;
    scratch.Write("bad.html", "<mi><button><span><iframe><style></button><select></style><table>"
                              "<svg><title><math><th><mi><select></table>");
    const auto pathPage =
        scratch.Write("page.html", "<iframe src=bad.html></iframe><a href=x>after</a>");
    const auto run = RunNavmarkScan({"--max-nesting", "4", "--tsv", pathPage.string()});
    EXPECT_EQ(run.nExitStatus, 3) << run.strErr; // the list is that of the rest of the site
    EXPECT_NE(run.strOut.find("Link\t0\t0\t0\tafter"), std::string::npos) << run.strOut;
    EXPECT_NE(run.strErr.find("bad.html: the HTML parser fails on its markup; the document is "
                              "not parsed and shows empty"),
              std::string::npos)
        << run.strErr;
}

} // namespace
