// The example site scanned end to end by the built navmark-scan: every item, every status
// text, every label, as the system's rules give them.
#include "cli_test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using NavmarkCliTest::ExamplePages;
using NavmarkCliTest::RunNavmarkScan;

struct ExpectedItem {
    const char* pszKind;
    int nDoc;
    int nMain;
    int nSub;
    const char* pszText;
};

// Document 0 is the frameset (no items of its own, its second frame refused as another
// domain), 1 the main page, 2 the news page in main's inline frame. Per document: links,
// then form fields, then embeds, then applets.
const std::vector<ExpectedItem> kExampleItems{
    // main.html links: 0-3 text links (leading blanks trimmed, inner line break kept, trailing
    // blank kept), 4 an image-only link named by its address, 5 and 6 the image map's areas
    // (no anchor interface, so no item), 7 the last link.
    {"Link", 1, 0, 0, "Home"},
    {"Link", 1, 1, 0, "Catalogue"},
    {"Link", 1, 2, 0, "Opening\r\nhours"},
    {"Link", 1, 3, 0, "Ask a librarian "},
    {"Ref", 1, 4, 0, "http://www.example.org/reading-scheme/"},
    {"Link", 1, 7, 0, "Back to top"},
    // The search form: label 0, empty box 1, filled box 2, list 3 with options 4-6, submit
    // 7, image 8, reset 9.
    {"TextBox", 1, 0, 1, "str_a"},
    {"TextBox", 1, 0, 2, "Austen"},
    {"ComboBox", 1, 0, 3, "Music"},
    {"Button", 1, 0, 7, "Search"},
    {"Image", 1, 0, 8, "Go"},
    {"Button", 1, 0, 9, "Clear"},
    // The membership form: an e-mail input is a text box; password, hidden, file, textarea,
    // the button element and the submit without value give nothing; one radio button per
    // form; the multiple list gives its last selected option, the other list its first.
    {"TextBox", 1, 1, 2, "str_b"},
    {"TextBox", 1, 1, 3, "str_c"},
    {"RadioButton", 1, 1, 8, "rb_adult"},
    {"CheckBox", 1, 1, 12, "cb_yes"},
    {"CheckBox", 1, 1, 13, "cb_on"},
    {"ComboBox", 1, 1, 14, "West"},
    {"ComboBox", 1, 1, 18, "Choose a language\xE2\x80\xA6"},
    {"Button", 1, 1, 24, "Check name"},
    {"Embed", 1, 0, 0, "Embed: tour"},
    {"Embed", 1, 1, 0, "Embed: "},
    {"Applet", 1, 0, 0, "Applet: clock"},
    {"Applet", 1, 1, 0, "Applet: "},
    // news.html, read as windows-1252.
    {"Link", 2, 0, 0, "Spring reading list"},
    {"Link", 2, 1, 0, "Caf\xC3\xA9 talks every Friday"},
    {"Link", 2, 2, 0, "Archive"},
    {"TextBox", 2, 0, 0, "str_d"},
    {"Button", 2, 0, 1, "Subscribe"},
};

// Progress steps: main.html has 8 links, forms of 10 and 27 elements (plus one step each),
// 2 embeds and 2 applets; news.html 3 links and a form of 2 elements.
constexpr int kExampleSteps = 8 + 11 + 28 + 2 + 2 + 3 + 3;

// The status texts of a scan of nSteps steps with the total nMax: written whenever the
// whole-number percentage, computed as 100.0 * (value / max) in doubles, changes.
std::vector<std::string> StatusTexts(int nSteps, int nMax) {
    std::vector<std::string> vecTexts;
    const auto percent = [nMax](int nValue) {
        return static_cast<int>(static_cast<double>(nValue) / static_cast<double>(nMax) * 100.0);
    };
    for (int nStep = 1; nMax != 0 && nStep <= nSteps; ++nStep) {
        if (percent(nStep) != percent(nStep - 1)) {
            vecTexts.push_back("Navmark : " + std::to_string(percent(nStep)) + " % of " +
                               std::to_string(nMax) + " items processed.");
        }
    }
    return vecTexts;
}

nlohmann::json ScanAsJson(const std::vector<std::string>& vecArguments) {
    const auto run = RunNavmarkScan(vecArguments);
    EXPECT_EQ(run.nExitStatus, 0) << run.strErr;
    EXPECT_EQ(run.strErr, "");
    return nlohmann::json::parse(run.strOut);
}

TEST(ExampleSiteTest, WholeItemListStatusTextsAndLabels) {
    const auto output = ScanAsJson({"--json", (ExamplePages() / "index.html").string()});

    ASSERT_EQ(output["items"].size(), kExampleItems.size());
    for (std::size_t i = 0; i < kExampleItems.size(); ++i) {
        const auto& item = output["items"][i];
        const ExpectedItem& expected = kExampleItems[i];
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(item["index"], i);
        EXPECT_EQ(item["kind"], expected.pszKind);
        EXPECT_EQ(item["document"], expected.nDoc);
        EXPECT_EQ(item["main_index"], expected.nMain);
        EXPECT_EQ(item["sub_index"], expected.nSub);
        EXPECT_EQ(item["text"], expected.pszText);
    }

    EXPECT_EQ(output["max_items"], kExampleSteps);
    EXPECT_EQ(output["progress_steps"], kExampleSteps);
    const auto vecStatus = output["status_texts"].get<std::vector<std::string>>();
    EXPECT_EQ(vecStatus, StatusTexts(kExampleSteps, kExampleSteps));
    ASSERT_FALSE(vecStatus.empty());
    EXPECT_EQ(vecStatus.back(), "Navmark : 100 % of 57 items processed.");

    const nlohmann::json labels = nlohmann::json::parse(R"([
        {"document": 1, "form": 0, "element": 1, "label": "str_a"},
        {"document": 1, "form": 1, "element": 2, "label": "str_b"},
        {"document": 1, "form": 1, "element": 3, "label": "str_c"},
        {"document": 2, "form": 0, "element": 0, "label": "str_d"}])");
    EXPECT_EQ(output["labels_written"], labels);

    const std::string strPages = "file://" + ExamplePages().string();
    ASSERT_EQ(output["documents"].size(), 3u);
    EXPECT_EQ(output["documents"][0]["address"], strPages + "/index.html");
    EXPECT_EQ(output["documents"][0]["parent"], nullptr);
    EXPECT_EQ(output["documents"][1]["address"], strPages + "/main.html");
    EXPECT_EQ(output["documents"][1]["parent"], 0);
    EXPECT_EQ(output["documents"][2]["address"], strPages + "/news.html");
    EXPECT_EQ(output["documents"][2]["parent"], 1);
    EXPECT_EQ(output["documents"][1]["encoding"], "UTF-8");
    EXPECT_EQ(output["documents"][1]["encoding_rule"], "meta");
    EXPECT_EQ(output["documents"][2]["encoding"], "windows-1252");
    EXPECT_EQ(output["documents"][2]["encoding_rule"], "default");
    EXPECT_EQ(output["refused_frames"], nlohmann::json::parse(R"([
        {"document": 0, "address": "http://ads.example.net/banner.html",
         "reason": "another domain: scheme http"}])"));
    EXPECT_EQ(output["warnings"], nlohmann::json::array());
}

TEST(ExampleSiteTest, MaxItemsSetsTheTotalOfThePercentage) {
    const auto output =
        ScanAsJson({"--json", "--max-items", "10", (ExamplePages() / "index.html").string()});
    EXPECT_EQ(output["items"].size(), kExampleItems.size());
    const auto vecStatus = output["status_texts"].get<std::vector<std::string>>();
    EXPECT_EQ(vecStatus, StatusTexts(kExampleSteps, 10));
    EXPECT_EQ(vecStatus.back(), "Navmark : 570 % of 10 items processed.");

    const auto silent =
        ScanAsJson({"--json", "--max-items", "0", (ExamplePages() / "index.html").string()});
    EXPECT_EQ(silent["status_texts"], nlohmann::json::array());
}

std::string EscapedForTsv(std::string_view str) {
    std::string strEscaped;
    for (const char ch : str) {
        strEscaped += ch == '\r'   ? std::string("\\r")
                      : ch == '\n' ? std::string("\\n")
                                   : std::string(1, ch);
    }
    return strEscaped;
}

TEST(ExampleSiteTest, TabSeparatedItemsThenStatusTexts) {
    const auto run =
        RunNavmarkScan({"--tsv", "--status", (ExamplePages() / "index.html").string()});
    ASSERT_EQ(run.nExitStatus, 0) << run.strErr;
    // Each item's row: its six columns, then its state's seven (their values are the JSON
    // tests' to check).
    std::istringstream rows(run.strOut);
    std::string strRow;
    ASSERT_TRUE(std::getline(rows, strRow));
    EXPECT_EQ(strRow, "index\tkind\tdocument\tmain\tsub\ttext\taddress\tinput_type\tchecked\t"
                      "disabled\trequired\tgroup\tvalue");
    for (std::size_t i = 0; i < kExampleItems.size(); ++i) {
        const ExpectedItem& item = kExampleItems[i];
        ASSERT_TRUE(std::getline(rows, strRow));
        const std::string strItem = std::to_string(i) + "\t" + item.pszKind + "\t" +
                                    std::to_string(item.nDoc) + "\t" + std::to_string(item.nMain) +
                                    "\t" + std::to_string(item.nSub) + "\t" +
                                    EscapedForTsv(item.pszText) + "\t";
        EXPECT_TRUE(strRow.starts_with(strItem)) << strRow;
        EXPECT_EQ(std::count(strRow.begin(), strRow.end(), '\t'), 12) << strRow;
    }
    // Status texts are rows too: kind "Status", the text in the text column.
    std::string strStatusRows;
    for (std::string strLine; std::getline(rows, strLine);) {
        strStatusRows += strLine + "\n";
    }
    std::string strExpected;
    for (const std::string& strStatus : StatusTexts(kExampleSteps, kExampleSteps)) {
        strExpected += "\tStatus\t\t\t\t" + strStatus + "\n";
    }
    EXPECT_EQ(strStatusRows, strExpected);
}

struct SummaryCase {
    const char* pszName;
    std::vector<std::string> vecOptions;
    const char* pszHtml;
    const char* pszSummary; // the line after the table
    bool bStatusHeading;
};

class SummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, CountsInWordsAndNoEmptyHeading) {
    const NavmarkCliTest::ScratchFolder scratch;
    std::vector<std::string> vecArguments = GetParam().vecOptions;
    vecArguments.push_back(scratch.Write("page.html", GetParam().pszHtml).string());
    const auto run = RunNavmarkScan(vecArguments);
    ASSERT_EQ(run.nExitStatus, 0) << run.strErr;
    EXPECT_NE(run.strOut.find(std::string("\n") + GetParam().pszSummary + "\n"), std::string::npos)
        << run.strOut;
    EXPECT_EQ(run.strOut.find("Status texts:") != std::string::npos, GetParam().bStatusHeading)
        << run.strOut;
}

INSTANTIATE_TEST_SUITE_P(
    Words, SummaryTest,
    testing::Values(SummaryCase{"One",
                                {"--status"},
                                "<a href=a.html>a</a>",
                                "1 item in 1 document (1 progress step of 1)",
                                true},
                    SummaryCase{"None",
                                {"--status"},
                                "<p>nothing",
                                "0 items in 1 document (0 progress steps of 0)",
                                false},
                    SummaryCase{"NoStatusTexts",
                                {"--status", "--max-items", "0"},
                                "<a href=a.html>a</a><a href=b.html>b</a>",
                                "2 items in 1 document (2 progress steps of 0)",
                                false},
                    SummaryCase{"Two",
                                {},
                                "<a href=a.html>a</a><iframe src=f.html></iframe>",
                                "1 item in 2 documents (1 progress step of 1)",
                                false}),
    [](const testing::TestParamInfo<SummaryCase>& testInfo) {
        return std::string(testInfo.param.pszName);
    });

TEST(ExampleSiteTest, ReadableTableByDefault) {
    const auto run = RunNavmarkScan({(ExamplePages() / "index.html").string()});
    ASSERT_EQ(run.nExitStatus, 0) << run.strErr;
    EXPECT_TRUE(run.strOut.starts_with(" #  kind         doc  main  sub  text\n"
                                       " 0  Link           1     0    0  Home\n"
                                       " 1  Link           1     1    0  Catalogue\n"
                                       " 2  Link           1     2    0  Opening\\r\\nhours\n"))
        << run.strOut;
    EXPECT_NE(run.strOut.find("\n29 items in 3 documents (57 progress steps of 57)\n"),
              std::string::npos);
    EXPECT_NE(run.strOut.find("  frame refused in document 0: http://ads.example.net/banner.html "
                              "(another domain: scheme http)\n"),
              std::string::npos);
    EXPECT_EQ(run.strOut.find("Status texts:"), std::string::npos);
}

TEST(ExampleSiteTest, HelpAndVersion) {
    const auto help = RunNavmarkScan({"--help"});
    EXPECT_EQ(help.nExitStatus, 0);
    EXPECT_NE(help.strOut.find("Usage: navmark-scan [OPTIONS] PAGE"), std::string::npos);
    EXPECT_NE(help.strOut.find("--browser-timeout SECONDS"), std::string::npos) << help.strOut;
    EXPECT_EQ(help.strErr, "");
    const auto version = RunNavmarkScan({"--version"});
    EXPECT_EQ(version.nExitStatus, 0);
    EXPECT_EQ(version.strOut, std::string("navmark-scan ") + NAVMARK_VERSION + "\n");
}

// The program declares only the options a command line names, and all of them where it may
// write its help: the help is the same whatever else the command line holds.
TEST(ExampleSiteTest, HelpListsEveryOptionHoweverAsked) {
    const auto help = RunNavmarkScan({"--help"});
    ASSERT_EQ(help.nExitStatus, 0);
    std::size_t nAt = 0;
    for (const char* pszOption : {"--json",
                                  "--tsv",
                                  "--max-items",
                                  "--status",
                                  "--write",
                                  "--root",
                                  "--browser",
                                  "--chromium",
                                  "--load-timeout",
                                  "--browser-timeout",
                                  "--marks",
                                  "--items",
                                  "--show-passwords",
                                  "--max-documents",
                                  "--max-frame-depth",
                                  "--max-nesting",
                                  "--max-attributes",
                                  "--max-nested-forms",
                                  "--max-file-bytes",
                                  "--max-page-bytes",
                                  "--max-memory-bytes",
                                  "--version"}) {
        nAt = help.strOut.find(std::string("  ") + pszOption + " ", nAt);
        EXPECT_NE(nAt, std::string::npos) << pszOption << " missing or out of order";
        if (nAt == std::string::npos) {
            break;
        }
    }
    for (const std::vector<std::string>& vecArguments :
         std::vector<std::vector<std::string>>{{"-h"},
                                               {"--tsv", "page.html", "--help"},
                                               {"--max-items=3", "-h"},
                                               {"--root", "site", "--help", "--json"}}) {
        const auto run = RunNavmarkScan(vecArguments);
        EXPECT_EQ(run.nExitStatus, 0) << vecArguments.back();
        EXPECT_EQ(run.strOut, help.strOut) << vecArguments.back();
    }
}

} // namespace
