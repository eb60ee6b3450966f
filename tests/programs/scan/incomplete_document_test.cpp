// A document that is not loaded or parsed whole is never reported as a success: the scan
// still writes its list, names the document in a warning and in the table, marks it
// "complete": false in the JSON output (and the output as a whole), and exits with status 3.
// A frame whose file is simply not there is shown as a browser shows it: not incomplete.
#include "cli_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace {

using NavmarkCliTest::RunNavmarkScan;
using NavmarkCliTest::ScratchFolder;

// One folder of files scanned with one set of options. nIncompleteDoc decides what is expected:
// with -1 the scan must exit with 0 and every document be complete; otherwise it must exit with 3
// and that document alone be incomplete, so a case cannot describe two incomplete documents.
struct IncompleteCase {
    const char* pszName;
    // The scan is started by the name page.html, not by the position in this list, so every case
    // needs a file of that name.
    std::vector<std::pair<std::string, std::string>> vecFiles; // page.html first
    std::vector<std::string> vecOptions;
    int nIncompleteDoc; // -1: every document is whole
    // Looked for as a substring, so a case gives only part of the message. Whole cases leave it
    // empty, since no reason is compared there.
    const char* pszReason;
};

class IncompleteDocumentTest : public testing::TestWithParam<IncompleteCase> {};

// The same folder is scanned three times: as JSON, where each document's own entry is checked,
// then as TSV and as the table, where the run is judged by its exit status and its texts.
TEST_P(IncompleteDocumentTest, IsMarkedAndEndsWithStatusThree) {
    const IncompleteCase& test = GetParam();
    const ScratchFolder scratch;
    for (const auto& [strName, strBytes] : test.vecFiles) {
        scratch.Write(strName, strBytes);
    }
    const std::string strPage = (scratch.Path() / "page.html").string();
    const bool bWhole = test.nIncompleteDoc < 0;

    std::vector<std::string> vecArguments = test.vecOptions;
    vecArguments.push_back("--json");
    vecArguments.push_back(strPage);
    const auto run = RunNavmarkScan(vecArguments);
    // Fatal, because a run that ended with another status may have written no JSON, and the parse
    // below would then throw instead of showing the scan's own message.
    ASSERT_EQ(run.nExitStatus, bWhole ? 0 : 3) << run.strErr;
    const auto output = nlohmann::json::parse(run.strOut);
    EXPECT_EQ(output.at("complete"), bWhole);
    EXPECT_NE(output.at("items").size(), 0u) << "the list is still written";
    for (const auto& document : output.at("documents")) {
        // With -1 no document matches, so each one has to be complete and without a reason.
        const bool bThis = document.at("index") == test.nIncompleteDoc;
        EXPECT_EQ(document.at("complete"), !bThis) << document;
        // The key itself must be absent from a whole document; an empty reason would fail here.
        EXPECT_EQ(document.contains("incomplete_reason"), bThis) << document;
        if (bThis) {
            EXPECT_NE(document.at("incomplete_reason").get<std::string>().find(test.pszReason),
                      std::string::npos)
                << document;
        }
    }
    // The opening parenthesis ends the number: for document 1 the text is "warning: document 1 (",
    // which a warning about document 10 does not match.
    const std::string strWarning =
        "warning: document " + std::to_string(test.nIncompleteDoc) + " (";
    EXPECT_EQ(run.strErr.find(strWarning) != std::string::npos, !bWhole) << run.strErr;

    // "the table" is no option but a label for failure messages: the table is what the scan writes
    // when no format is given, so only --tsv is added to the arguments.
    for (const std::string strFormat : {"--tsv", "the table"}) {
        std::vector<std::string> vecText = test.vecOptions;
        if (strFormat == "--tsv") {
            vecText.push_back(strFormat);
        }
        vecText.push_back(strPage);
        const auto textRun = RunNavmarkScan(vecText);
        EXPECT_EQ(textRun.nExitStatus, bWhole ? 0 : 3) << strFormat << textRun.strErr;
        EXPECT_EQ(textRun.strErr.find(strWarning) != std::string::npos, !bWhole)
            << strFormat << textRun.strErr;
        if (!bWhole && strFormat == "the table") {
            EXPECT_NE(textRun.strOut.find(std::string("not loaded whole: ") + test.pszReason),
                      std::string::npos)
                << textRun.strOut;
        }
    }
}

// Put into the files so that the scan has an item to list even when a frame is lost. It is a
// std::string so that + can join it to the literals below.
const std::string kLink = "<a href=x>link</a>";

// Documents count from 0, the page itself. A frame that a limit keeps out marks the document
// holding it: with a depth of 1, f.html (1) is loaded but its g.html is not, so 1 is incomplete,
// while two documents are used up by the page and its first frame, so the second frame marks 0. In
// PageBytesLimit the page has 346 bytes and f.html 318: each is below 500, together they are 664.
// In FileTooLarge the frame's file is itself over the limit, with 618 bytes against 500, and is
// marked as document 1.
INSTANTIATE_TEST_SUITE_P(
    Loads, IncompleteDocumentTest,
    testing::Values(
        IncompleteCase{"Whole",
                       {{"page.html", kLink + "<iframe src=f.html></iframe>"}, {"f.html", kLink}},
                       {},
                       -1,
                       ""},
        IncompleteCase{
            "FolderFrameShowsEmptyAsInABrowser",
            {{"page.html", kLink + "<iframe src=folder/></iframe>"}, {"folder/f.html", kLink}},
            {},
            -1,
            ""},
        IncompleteCase{"MissingFrameFileIsThePagesOwn",
                       {{"page.html", kLink + "<iframe src=none.html></iframe>"}},
                       {},
                       -1,
                       ""},
        IncompleteCase{"NotParsed",
                       {{"page.html", kLink + "<iframe src=bad.html></iframe>"},
                        {"bad.html", "<mi><button><span><iframe><style></button><select>"
                                     "</style><table><svg><title><math><th><mi><select></table>"}},
                       {"--max-nesting", "4"},
                       1,
                       "not parsed: the HTML parser fails"},
        IncompleteCase{"FileTooLarge",
                       {{"page.html", kLink + "<iframe src=big.html></iframe>"},
                        {"big.html", kLink + std::string(600, ' ')}},
                       {"--max-file-bytes", "500"},
                       1,
                       "file not read: larger than the limit"},
        IncompleteCase{"DocumentLimit",
                       {{"page.html", kLink + "<iframe src=f.html></iframe>"
                                              "<iframe src=f.html></iframe>"},
                        {"f.html", kLink}},
                       {"--max-documents", "2"},
                       0,
                       "a frame not loaded: the limit of 2 documents"},
        IncompleteCase{"FrameDepthLimit",
                       {{"page.html", kLink + "<iframe src=f.html></iframe>"},
                        {"f.html", kLink + "<iframe src=g.html></iframe>"},
                        {"g.html", kLink}},
                       {"--max-frame-depth", "1"},
                       1,
                       "a frame not loaded: the limit of 1 frame"},
        IncompleteCase{
            "PageBytesLimit",
            {{"page.html", kLink + "<iframe src=f.html></iframe>" + std::string(300, ' ')},
             {"f.html", kLink + std::string(300, ' ')}},
            {"--max-page-bytes", "500"},
            0,
            "a frame not loaded: the limit of 500 bytes"},
        IncompleteCase{"AttributesLeftOut",
                       {{"page.html", kLink + "<a a=1 b=2 c=3 href=y>lost</a>"}},
                       {"--max-attributes", "2"},
                       0,
                       "attributes left out"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.pszName); });

} // namespace
