// Every bad input gives one clear line on standard error, its exit status (2 for the command
// line, 1 for the input), and nothing on standard output.
#include "cli_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using NavmarkCliTest::RunNavmarkScan;
using NavmarkCliTest::ScratchFolder;

// One command line with the outcome it must produce. The scratch folder's name is known only at
// run time, so arguments and message carry a placeholder that the test fills in with the same
// folder.
struct BadInputCase {
    // Becomes part of the GoogleTest name, so it must be unique here and hold only letters, digits
    // and underscores.
    const char* pszName;
    std::vector<std::string> vecArguments; // "@" stands for the scratch folder
    int nExitStatus;
    const char* pszMessage; // "@" stands for the scratch folder
};

// Replaces every "@" in its own copy of the text, so the shared case stays unchanged. Text without
// one comes back as it was.
std::string WithFolder(std::string str, const std::string& strFolder) {
    // The search resumes where the last replacement ended. With the folder "/tmp/x", "@ @/a"
    // becomes "/tmp/x @/a" and nAt becomes 6; the next "@" is found at 7, and the result is
    // "/tmp/x /tmp/x/a".
    for (std::size_t nAt = str.find('@'); nAt != std::string::npos; nAt = str.find('@', nAt)) {
        str.replace(nAt, 1, strFolder);
        // Steps over the inserted name. Without this, a folder name that itself contains "@" would
        // be expanded again and again without end.
        nAt += strFolder.size();
    }
    return str;
}

class BadInputTest : public testing::TestWithParam<BadInputCase> {};

// Builds the same set of inputs for every case, in a folder of its own, then runs the program once
// and compares status, error text and output. A case uses only the files its arguments mention.
TEST_P(BadInputTest, OneLineAndExitStatus) {
    const ScratchFolder scratch;
    // A valid page, so that in the cases about options or folders the refusal can come only from
    // what they get wrong.
    scratch.Write("page.html", "<a href=a.html>a</a><form><input></form>");
    // The length is given because the bytes end in two zeros: 8 signature bytes and 2 zeros make
    // 10. Built from the literal alone, the string would stop at the first zero and hold 8.
    scratch.Write("image.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
    // Serves three cases: as a page without markup, as a root that is not a folder, and as an
    // output folder that cannot be made.
    scratch.Write("notes.txt", "plain words, no markup");
    // Writing this file also creates the folder "other", which exists but does not contain
    // page.html, as the case of a page outside the root needs.
    scratch.Write("other/elsewhere.html", "<p>x");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever.
    // The program has to notice the file type instead. ASSERT ends the test here if the pipe
    // cannot be made, as its case would then report a missing file.
    ASSERT_EQ(mkfifo((scratch.Path() / "pipe.html").c_str(), 0600), 0);
    const std::string strFolder = scratch.Path().string();

    std::vector<std::string> vecArguments;
    for (const std::string& strArgument : GetParam().vecArguments) {
        // Each argument stays one word, even when it is empty or starts with a blank, as the cases
        // for an empty root and for " 5" require.
        vecArguments.push_back(WithFolder(strArgument, strFolder));
    }
    const auto run = RunNavmarkScan(vecArguments);
    EXPECT_EQ(run.nExitStatus, GetParam().nExitStatus);
    // The whole text is compared, with exactly one line end added, so a second line or an extra
    // warning fails the case.
    EXPECT_EQ(run.strErr, WithFolder(GetParam().pszMessage, strFolder) + "\n");
    EXPECT_EQ(run.strOut, "");
    // Nothing was written beside the inputs.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "out"));
}

// The two statuses go with two message forms. Status 1 messages have "error:" after the program's
// name; status 2 messages do not, and they end by pointing to --help, except for the one about
// overwriting the input. The limits are tested one step outside: 2147483648 against 2147483647,
// 86401 against 86400, and 0 against a minimum of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    testing::Values(
        BadInputCase{"NoPage", {}, 2, "navmark-scan: PAGE is required (see navmark-scan --help)"},
        BadInputCase{"UnknownOption",
                     {"--colour", "@/page.html"},
                     2,
                     "navmark-scan: The following argument was not expected: --colour (see "
                     "navmark-scan --help)"},
        BadInputCase{"TwoPages",
                     {"@/page.html", "@/page.html"},
                     2,
                     "navmark-scan: The following argument was not expected: @/page.html (see "
                     "navmark-scan --help)"},
        BadInputCase{"UnknownOptionWithoutPage",
                     {"--bogus"},
                     2,
                     "navmark-scan: The following argument was not expected: --bogus (see "
                     "navmark-scan --help)"},
        BadInputCase{"MaxItemsNotANumber",
                     {"--max-items", "many", "@/page.html"},
                     2,
                     "navmark-scan: --max-items: \"many\" is not a whole number of 0 or more (see "
                     "navmark-scan --help)"},
        BadInputCase{"MaxItemsNegative",
                     {"--max-items", "-1", "@/page.html"},
                     2,
                     "navmark-scan: --max-items: \"-1\" is not a whole number of 0 or more (see "
                     "navmark-scan --help)"},
        BadInputCase{"MaxItemsHex",
                     {"--max-items", "0x10", "@/page.html"},
                     2,
                     "navmark-scan: --max-items: \"0x10\" is not a whole number of 0 or more (see "
                     "navmark-scan --help)"},
        BadInputCase{"MaxItemsBlankFirst",
                     {"--max-items", " 5", "@/page.html"},
                     2,
                     "navmark-scan: --max-items: \" 5\" is not a whole number of 0 or more (see "
                     "navmark-scan --help)"},
        BadInputCase{"MaxItemsTooLarge",
                     {"--max-items", "2147483648", "@/page.html"},
                     2,
                     "navmark-scan: --max-items: \"2147483648\" is larger than 2147483647 (see "
                     "navmark-scan --help)"},
        BadInputCase{"WebAddressWithoutChromium",
                     {"http://127.0.0.1:8080/page.html"},
                     2,
                     "navmark-scan: PAGE: the embedded browser reads files; an http: or https: "
                     "address needs --browser chromium (see navmark-scan --help)"},
        BadInputCase{"LoadTimeoutWithoutChromium",
                     {"--load-timeout", "5", "@/page.html"},
                     2,
                     "navmark-scan: --load-timeout: only with --browser chromium (see "
                     "navmark-scan --help)"},
        BadInputCase{"LoadTimeoutZero",
                     {"--browser", "chromium", "--load-timeout", "0", "@/page.html"},
                     2,
                     "navmark-scan: --load-timeout: \"0\" is not a whole number of 1 or more "
                     "(see navmark-scan --help)"},
        BadInputCase{"LoadTimeoutTooLong",
                     {"--browser", "chromium", "--load-timeout", "86401", "@/page.html"},
                     2,
                     "navmark-scan: --load-timeout: \"86401\" is larger than 86400 (see "
                     "navmark-scan --help)"},
        BadInputCase{"BrowserTimeoutWithoutChromium",
                     {"--browser-timeout", "5", "@/page.html"},
                     2,
                     "navmark-scan: --browser-timeout: only with --browser chromium (see "
                     "navmark-scan --help)"},
        BadInputCase{"BrowserTimeoutZero",
                     {"--browser", "chromium", "--browser-timeout", "0", "@/page.html"},
                     2,
                     "navmark-scan: --browser-timeout: \"0\" is not a whole number of 1 or more "
                     "(see navmark-scan --help)"},
        BadInputCase{"BrowserTimeoutTooLong",
                     {"--browser", "chromium", "--browser-timeout", "86401", "@/page.html"},
                     2,
                     "navmark-scan: --browser-timeout: \"86401\" is larger than 86400 (see "
                     "navmark-scan --help)"},
        BadInputCase{"JsonAndTsv",
                     {"--json", "--tsv", "@/page.html"},
                     2,
                     "navmark-scan: --json excludes --tsv (see navmark-scan --help)"},
        BadInputCase{"EmptyRoot",
                     {"--root", "", "@/page.html"},
                     2,
                     "navmark-scan: --root: the folder name is empty (see navmark-scan --help)"},
        BadInputCase{"WriteOverInput",
                     {"--write", "@", "@/page.html"},
                     2,
                     "navmark-scan: --write @ would overwrite the input file @/page.html"},
        BadInputCase{"MissingPage",
                     {"@/none.html"},
                     1,
                     "navmark-scan: error: cannot read @/none.html: No such file or directory"},
        BadInputCase{
            "FolderAsPage", {"@"}, 1, "navmark-scan: error: cannot read @: Is a directory"},
        BadInputCase{"PipeAsPage",
                     {"@/pipe.html"},
                     1,
                     "navmark-scan: error: cannot read @/pipe.html: not a regular file"},
        BadInputCase{"BinaryPage",
                     {"@/image.png"},
                     1,
                     "navmark-scan: error: @/image.png is not an HTML file"},
        BadInputCase{"PlainTextPage",
                     {"@/notes.txt"},
                     1,
                     "navmark-scan: error: @/notes.txt is not an HTML file"},
        BadInputCase{"MissingRoot",
                     {"--root", "@/nowhere", "@/page.html"},
                     1,
                     "navmark-scan: error: the root folder @/nowhere is not a folder"},
        BadInputCase{"FileAsRoot",
                     {"--root", "@/notes.txt", "@/page.html"},
                     1,
                     "navmark-scan: error: the root folder @/notes.txt is not a folder"},
        BadInputCase{"PageOutsideRoot",
                     {"--root", "@/other", "@/page.html"},
                     1,
                     "navmark-scan: error: @/page.html lies outside the root folder @/other"},
        BadInputCase{"WriteIntoAFile",
                     {"--write", "@/notes.txt", "@/page.html"},
                     1,
                     "navmark-scan: error: cannot make the output folder @/notes.txt: Not a "
                     "directory"}),
    [](const testing::TestParamInfo<BadInputCase>& testInfo) {
        // Names the test after the case instead of its position, so inserting a case does not
        // rename the others.
        return std::string(testInfo.param.pszName);
    });

} // namespace
