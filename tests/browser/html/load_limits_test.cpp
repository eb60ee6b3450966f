// The loader's limits: pages that would take unbounded time, memory or stack end within them,
// with a warning each, and pages within them load as before.
#include "browser/html/model_footprint.h"
#include "browser/html/parsed_html.h"
#include "browser/markup/markup_limits.h"
#include "loader_test_support.h"
#include "tests/support/parsed_tree_depth.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using NavmarkBrowser::LoadLimits;
using NavmarkLoaderTest::CaseName;
using NavmarkLoaderTest::MemoryFiles;
using NavmarkTestSupport::MaxParsedDepth;
using NavmarkTestSupport::ParsedTreeDepth;

// Joins nTimes copies of str, with the whole length reserved first so that the large cases do not
// regrow the string. Zero copies give an empty string.
std::string Repeat(const std::string& str, std::size_t nTimes) {
    std::string strResult;
    strResult.reserve(str.size() * nTimes);
    for (std::size_t i = 0; i < nTimes; ++i) {
        strResult += str;
    }
    return strResult;
}

// Loads /site/page.html from memory with /site as the root, so a test has to add that path before
// it calls this. Without a second argument the default limits apply, which is what the tests that
// expect 512, 1024 or 1000 in a warning rely on.
NavmarkBrowser::LoadedSite Load(MemoryFiles& files, const LoadLimits& limits = {}) {
    NavmarkBrowser::LoadOptions options;
    options.pathRoot = "/site";
    options.pFiles = &files;
    options.limits = limits;
    return NavmarkBrowser::LoadSite("/site/page.html", options);
}

// True when at least one warning contains strPart. It does not tell one warning from several,
// which is why FrameLimitTest counts matches itself.
bool Warned(const NavmarkBrowser::LoadedSite& site, const std::string& strPart) {
    return std::any_of(site.vecWarnings.begin(), site.vecWarnings.end(),
                       [&](const std::string& str) { return str.find(strPart) != str.npos; });
}

// A page's markup, by the name of its case (the limiter's own table of markup it leaves as it
// is: tests/browser/markup).
struct UnchangedCase {
    const char* pszName;
    std::string strHtml;
};

// Markup built to nest without end: the parser's tree stays within a small multiple of the
// limit, and what the page holds stays in it.
struct HostileCase {
    const char* pszName;
    std::string strHtml;
};

class HostileMarkupTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileMarkupTest, ParserTreeStaysShallow) {
    LoadLimits limits;
    limits.nMaxNesting = 64;
    limits.nMaxOpenFormatting = 64;
    auto limited = NavmarkBrowser::LimitMarkup(GetParam().strHtml, limits);
    // Either flag will do, because some cases grow through open elements and others through
    // formatting elements that the parser opens again.
    EXPECT_TRUE(limited.bNestingLimited || limited.bFormattingLeftOut);
    // The text is moved out here, so the flags are checked before and limited.strHtml must not be
    // read after this line.
    const NavmarkBrowser::ParsedHtml html(std::move(limited.strHtml));
    // The bound is derived from the nesting limit rather than equal to it, since the parser adds
    // elements of its own to those the markup names.
    EXPECT_LE(ParsedTreeDepth(html), MaxParsedDepth(limits.nMaxNesting));
}

INSTANTIATE_TEST_SUITE_P(
    NestingWithoutEnd, HostileMarkupTest,
    testing::Values(
        HostileCase{"Spans", Repeat("<span>", 20000)}, HostileCase{"Divs", Repeat("<div>", 20000)},
        HostileCase{"FormsTakenOutFromUnderSpans", Repeat("<form><span></form>", 5000)},
        HostileCase{"NestedButtons", Repeat("<button><button></button><span></button>", 5000)},
        HostileCase{"TablesInTables", Repeat("<table><table></table><span></table>", 5000)},
        HostileCase{"ReopenedFormatting", Repeat("<div>" + Repeat("<b x=1>", 60) + "</div>t", 500)},
        HostileCase{"DistinctFormatting", Repeat("<b x=1><div><i x=2>", 5000)},
        HostileCase{"SelectsAfterLists", Repeat("<dl><select></dl><select><dl>", 5000)},
        HostileCase{"Framesets", Repeat("<frameset>", 20000)},
        HostileCase{"Templates", Repeat("<template><td><ol>", 5000)},
        HostileCase{"SvgAndHtml", Repeat("<svg><g><foreignObject><div>", 5000)},
        HostileCase{"SvgElementsOfVoidNames", Repeat("<svg><input>", 5000)},
        HostileCase{"MathElementsOfVoidNames", Repeat("<math><g><col><input>", 5000)},
        HostileCase{"SvgTextEndedToMakeRoom", Repeat("<svg><desc><tr><input>", 5000)},
        HostileCase{"MathNamesInSvg", Repeat("<svg><mtext><frameset>", 5000)},
        HostileCase{"FormsForgottenInTables",
                    Repeat("<form><table></form></table></form><span>", 5000)},
        HostileCase{"FormattingLeftOutInSvg",
                    Repeat("<div><b></div>", 64) + Repeat("<svg><g><b>", 5000)},
        HostileCase{"NobrInTables", Repeat("<nobr><table><nobr></table>t", 5000)},
        HostileCase{"FormattingEndAfterStaleMarker",
                    "<nobr><table><object></table><svg></nobr>" + Repeat("<col>", 20000)},
        HostileCase{"ObjectsEndedAcrossMarquees",
                    "<marquee><object></marquee><nobr><math></object><td>" +
                        Repeat("<input>", 20000)},
        HostileCase{"TemplatesEnded",
                    "<math><mtext><template></template></mtext>" + Repeat("<input>", 20000)},
        HostileCase{"AttributesLeftOutAtTheNestingLimit", "<svg>" + Repeat("<g>", 100) + "<g" +
                                                              Repeat(" a", 1100) + ">" +
                                                              Repeat("<g>", 5000)},
        HostileCase{"RawTextIgnoredInSelects",
                    "<template><select><xmp>" + Repeat("<template><div>", 5000)}),
    CaseName());

// An svg or MathML element named as a table part or a select, or an HTML select in svg or
// MathML content, can make the parser end the process; each is left out, and the page parses
// with its text.
class ForeignSelectTest : public testing::TestWithParam<UnchangedCase> {};

TEST_P(ForeignSelectTest, IsLeftOutAndThePageParses) {
    auto limited = NavmarkBrowser::LimitMarkup(GetParam().strHtml, LoadLimits{});
    // The first and the last match are at the same place when at most one select tag is left, and
    // also when there is none, as in SvgCellInTable.
    EXPECT_EQ(limited.strHtml.find("<select>"), limited.strHtml.rfind("<select>"));
    // This parses in the test's own process, so a select that was wrongly kept could end the whole
    // test run instead of failing one case.
    const NavmarkBrowser::ParsedHtml html(std::move(limited.strHtml));
    EXPECT_NE(html.Source().find("kept"), std::string::npos);
}

// Where a case has two selects, the text "kept" follows the first one directly. Finding it in the
// source shows that leaving out a tag does not take the text after it along.
INSTANTIATE_TEST_SUITE_P(
    InTables, ForeignSelectTest,
    testing::Values(UnchangedCase{"MathRow", "<table><math><select>kept<mtext><select><tr>"},
                    UnchangedCase{"MathCell", "<table><tr><td><math><select>kept<mi><select><td>"},
                    UnchangedCase{"SvgCaption", "<table><svg><select>kept<desc><select><caption>"},
                    UnchangedCase{"TableEnd", "<table><math><select>kept<mtext><select></table>"},
                    UnchangedCase{"SvgCellInTable",
                                  "<table><svg><th><desc>kept<template></template></table>"},
                    UnchangedCase{"SvgTitle", "<svg><tr><title><select>kept<select><th><tbody>"
                                              "<mtext><select><textarea></textarea></body>"}),
    CaseName());

// Pages that mix constructs the nesting model follows only in part are parsed in a child
// process first. Where the parser would end the process (an assertion on limiter output) or nest
// past the bound, the document shows empty with a warning and the rest of the site loads.
struct ProbedCase {
    const char* pszName;
    std::string strHtml;
    std::size_t nMaxNesting;
    NavmarkBrowser::LoadedDocument::Content content; // the framed document's
    const char* pszWarning;                          // nullptr: none about it
};

class ProbedPageTest : public testing::TestWithParam<ProbedCase> {};

// Three documents are loaded: the page, the probed frame and a plain frame after it. The flags of
// the first and the last show that the probe is decided for each document, and the content of the
// last shows that loading goes on after a frame was given up.
TEST_P(ProbedPageTest, IsParsedApartFirst) {
    MemoryFiles files;
    files.Add("/site/page.html", "<iframe src=probed.html></iframe><iframe src=after.html>");
    files.Add("/site/probed.html", GetParam().strHtml);
    files.Add("/site/after.html", "<a href=x>after</a>");
    LoadLimits limits;
    limits.nMaxNesting = GetParam().nMaxNesting;
    // This low formatting limit applies to each case, including those that run with a nesting
    // limit of 512.
    limits.nMaxOpenFormatting = 2;
    const auto site = Load(files, limits);
    // Documents are listed with the page first and then its frames in markup order, which the
    // indexes below depend on. The count must hold first, or they would reach past the end.
    ASSERT_EQ(site.vecDocuments.size(), 3u);
    EXPECT_FALSE(site.vecDocuments[0].bProbed);
    EXPECT_TRUE(site.vecDocuments[1].bProbed);
    EXPECT_EQ(site.vecDocuments[1].content, GetParam().content);
    EXPECT_FALSE(site.vecDocuments[2].bProbed);
    EXPECT_EQ(site.vecDocuments[2].content, NavmarkBrowser::LoadedDocument::Content::File);
    if (GetParam().pszWarning != nullptr) {
        EXPECT_TRUE(std::any_of(site.vecWarnings.begin(), site.vecWarnings.end(),
                                [](const std::string& str) {
                                    // A match at position 0 means that the warning starts with the
                                    // path of the framed file, so a warning about another document
                                    // cannot satisfy the check.
                                    return str.rfind("/site/probed.html: ", 0) == 0 &&
                                           str.find(GetParam().pszWarning) != str.npos &&
                                           str.find("; the document is not parsed and shows "
                                                    "empty") != str.npos;
                                }))
            << testing::PrintToString(site.vecWarnings);
    } else {
        EXPECT_FALSE(Warned(site, "not parsed"));
    }
}

using Content = NavmarkBrowser::LoadedDocument::Content;

// The first two cases run with a nesting limit of 4 and end with an empty document, one for each
// way a probe can fail. The three named Fits are probed as well but keep their content, so being
// probed must not by itself cost a page anything.
INSTANTIATE_TEST_SUITE_P(
    UnsureMixes, ProbedPageTest,
    testing::Values(
        ProbedCase{"ParserAssertionOnLimiterOutput",
                   "<mi><button><span><iframe><style></button><select></style><table><svg><title>"
                   "<math><th><mi><select></table>",
                   4, Content::MissingFile, "the HTML parser fails on its markup"},
        ProbedCase{"NestsPastTheBound",
                   "<div><select><template><noframes></template><input><li><button><noframes>"
                   "<math></div><tr><colgroup><colgroup><caption><html><col><col><tbody><input>"
                   "<td><th><html><colgroup><caption><tr><noembed><iframe><td><colgroup><tr>"
                   "<noframes><caption><caption><html><colgroup><html><a>",
                   4, Content::MissingFile, "past the 32 that the limit of 4 allows"},
        ProbedCase{"SvgCellInTableFits", "<table><svg><th><desc><template></template></table>", 512,
                   Content::File, nullptr},
        ProbedCase{"SvgTitleFits",
                   "<svg><tr><title><select><select><th><tbody><mtext><select><textarea>"
                   "</textarea></body>",
                   512, Content::File, nullptr},
        ProbedCase{"RawTextInSelectFits", "<select><option><script>x</script></select>", 512,
                   Content::File, nullptr}),
    CaseName());

// A file that many frames show is decoded, limited and parsed apart at its first showing and
// at its second, where it is kept for the others, not once a frame; every frame still gets a
// document of its own with the file's warnings. A file whose bytes differ from the kept ones at
// a later read is prepared again.
struct ShownAgainCase {
    const char* pszName;
    std::string strHtml;
    std::size_t nMaxNesting;
    Content content;       // each framed document's
    int nProbes;           // child-process parses of the framed file
    bool bChangesOnReread; // its third read gives other bytes
};

// The files of a MemoryFiles; /site/shown.html gives strChanged from its third read on.
class ChangingFiles final : public NavmarkBrowser::FileSource {
public:
    ChangingFiles(MemoryFiles& files, std::string strChanged)
        : m_files(files), m_strChanged(std::move(strChanged)) {}
    std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path) override {
        return m_files.RealPath(path);
    }
    bool IsFolder(const std::filesystem::path& path) override { return m_files.IsFolder(path); }
    NavmarkBrowser::FileRead Read(const std::filesystem::path& path) override {
        NavmarkBrowser::FileRead read = m_files.Read(path);
        if (path == "/site/shown.html" && m_nShownReads++ >= 2) {
            read.optBytes = m_strChanged;
        }
        return read;
    }

private:
    MemoryFiles& m_files;
    std::string m_strChanged;
    int m_nShownReads = 0;
};

class ShownAgainTest : public testing::TestWithParam<ShownAgainCase> {};

TEST_P(ShownAgainTest, IsNotPreparedAgainForEveryFrame) {
    const ShownAgainCase& test = GetParam();
    MemoryFiles memory;
    memory.Add("/site/page.html", Repeat("<iframe src=shown.html></iframe>", 4));
    memory.Add("/site/shown.html", test.strHtml);
    ChangingFiles files(memory, test.bChangesOnReread ? test.strHtml + "<b>" : test.strHtml);
    NavmarkBrowser::LoadOptions options;
    options.pathRoot = "/site";
    options.pFiles = &files;
    options.limits.nMaxNesting = test.nMaxNesting;
    int nProbes = 0;
    options.fnLoading = [&](const std::string& strWhat) {
        nProbes += strWhat.find("in a separate process first") != std::string::npos ? 1 : 0;
    };
    const auto site = NavmarkBrowser::LoadSite("/site/page.html", options);
    EXPECT_EQ(nProbes, test.nProbes);
    ASSERT_EQ(site.vecDocuments.size(), 5u);
    for (std::size_t i = 1; i < 5; ++i) {
        const NavmarkBrowser::LoadedDocument& document = site.vecDocuments[i];
        EXPECT_EQ(document.content, test.content) << i;
        EXPECT_EQ(document.bProbed, test.nProbes > 0) << i;
        EXPECT_EQ(document.pDocument.get() == site.vecDocuments[1].pDocument.get(), i == 1) << i;
        if (test.content == Content::File) {
            ASSERT_TRUE(document.pDocument->pBody) << i;
            EXPECT_EQ(document.pDocument->links.vecItems.size(), 1u) << i;
        }
    }
    // Every frame's document gives its warnings, as a file shown once does.
    const auto nNotParsed =
        std::count_if(site.vecWarnings.begin(), site.vecWarnings.end(),
                      [](const std::string& str) { return str.find("is not parsed") != str.npos; });
    EXPECT_EQ(nNotParsed, test.content == Content::MissingFile ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ShownAgainTest,
    testing::Values(ShownAgainCase{"Ordinary", "<a href=x>x</a>", 512, Content::File, 0, false},
                    ShownAgainCase{"ParsedApartFits",
                                   "<select><option><script>x</script></select><a href=x>x</a>",
                                   512, Content::File, 2, false},
                    ShownAgainCase{
                        "ParsedApartRefused",
                        "<div><select><template><noframes></template><input><li><button>"
                        "<noframes><math></div><tr><colgroup><colgroup><caption><html><col><col>"
                        "<tbody><input><td><th><html><colgroup><caption><tr><noembed><iframe><td>"
                        "<colgroup><tr><noframes><caption><caption><html><colgroup><html><a>",
                        4, Content::MissingFile, 2, false},
                    ShownAgainCase{"ChangedBetweenReads",
                                   "<select><option><script>x</script></select><a href=x>x</a>",
                                   512, Content::File, 3, true}),
    CaseName());

// Ordinary pages, and the example site and the browser suite's pages, are parsed once, in the
// loader's process.
TEST(LoadLimitsTest, OrdinaryPagesAreNotProbed) {
    // The svg tag here is text inside a script, and the script stands after the end of the select.
    // RawTextInSelectFits above has its script inside the select and is probed, so the place of
    // the script decides.
    const auto site = NavmarkLoaderTest::LoadPage(
        "<table><tr><td><select><option>o</select><script>var x = '<svg>';</script>"
        "<style>p{}</style><template><td>t</template><textarea>t</textarea></table>");
    EXPECT_FALSE(site.vecDocuments.at(0).bProbed);
    for (const char* pszPage :
         {"examples/pages/index.html", "tests/browser/chromium/pages/site/index.html",
          "tests/browser/chromium/pages/controls.html", "tests/browser/chromium/pages/rules.html",
          "tests/browser/chromium/pages/selects.html",
          "tests/browser/chromium/pages/structure.html",
          "tests/browser/chromium/pages/values.html"}) {
        // No options are passed, so these pages are read from disk through the loader's defaults
        // and not from MemoryFiles.
        const auto loaded =
            NavmarkBrowser::LoadSite(std::filesystem::path(NAVMARK_SOURCE_DIR) / pszPage);
        // Framed documents are checked along with the page itself, and the message names both the
        // page and the document's address.
        for (const auto& document : loaded.vecDocuments) {
            EXPECT_FALSE(document.bProbed) << pszPage << ": " << document.strAddress;
        }
    }
}

// Random tag soup of elements whose rules interact (scopes, headings, tables, svg and MathML
// content and their HTML islands), seeded: the parser's tree stays within the bound.
struct SoupCase {
    const char* pszName;
    std::vector<std::string> vecNames;
    unsigned int nSeed;
};

// Builds nTags tags from soup.vecNames, which must not be empty because its size is the divisor.
// About 60 in 100 are start tags and the rest end tags, with an x before roughly one tag in
// twenty. The C++ standard fixes the sequence of mt19937, and the plain remainder avoids library
// distributions, so a seed gives the same markup on every platform.
std::string TagSoup(const SoupCase& soup, std::size_t nTags) {
    std::mt19937 random(soup.nSeed);
    std::string strHtml;
    for (std::size_t i = 0; i < nTags; ++i) {
        // Each turn draws three numbers in a fixed order: the name, the text, the kind of tag. One
        // draw more or less would change all the markup that follows for every seed.
        const std::string& strName = soup.vecNames[random() % soup.vecNames.size()];
        if (random() % 100 < 5) {
            strHtml += "x";
        }
        strHtml += random() % 100 < 60 ? "<" + strName + ">" : "</" + strName + ">";
    }
    return strHtml;
}

class TagSoupTest : public testing::TestWithParam<SoupCase> {};

TEST_P(TagSoupTest, ParserTreeStaysShallow) {
    LoadLimits limits;
    limits.nMaxNesting = 16;
    limits.nMaxOpenFormatting = 16;
    auto limited = NavmarkBrowser::LimitMarkup(TagSoup(GetParam(), 20000), limits);
    // With 20000 tags and a limit of 16, each seed has to reach the limit; otherwise the depth
    // check below would pass without testing anything.
    EXPECT_TRUE(limited.bNestingLimited);
    const NavmarkBrowser::ParsedHtml html(std::move(limited.strHtml));
    EXPECT_LE(ParsedTreeDepth(html), MaxParsedDepth(limits.nMaxNesting));
}

// A name is picked by its position in the list, so adding, removing or reordering names gives
// every seed that uses the list different markup.
const std::vector<std::string> g_vecScopeNames{"button", "marquee", "h1", "thead", "math"};
const std::vector<std::string> g_vecFormattingNames{
    "a", "nobr", "b", "i", "font", "p", "li", "div", "tr", "td", "table", "svg", "span", "object"};
const std::vector<std::string> g_vecForeignNames{
    "button", "marquee", "h1", "thead", "math",          "table", "td",
    "svg",    "desc",    "mi", "mtext", "foreignObject", "input", "col"};

INSTANTIATE_TEST_SUITE_P(Seeded, TagSoupTest,
                         testing::Values(SoupCase{"Scopes1", g_vecScopeNames, 1},
                                         SoupCase{"Scopes2", g_vecScopeNames, 2},
                                         SoupCase{"Foreign1", g_vecForeignNames, 1},
                                         SoupCase{"Foreign2", g_vecForeignNames, 2},
                                         SoupCase{"Foreign3", g_vecForeignNames, 3},
                                         SoupCase{"Formatting1", g_vecFormattingNames, 1},
                                         SoupCase{"Formatting2", g_vecFormattingNames, 2}),
                         CaseName());

TEST(LoadLimitsTest, DeepElementsArePlacedBesideTheirParentAndKept) {
    MemoryFiles files;
    // The link and the form come after 100 000 open spans, far below the default limit of 512.
    // Both must still be found in the document, so elements past the limit are moved up and not
    // dropped.
    files.Add("/site/page.html",
              Repeat("<span>", 100000) + "<a href=deep.html>deep</a><form><input></form>");
    const auto site = Load(files);
    const auto& document = *site.vecDocuments.at(0).pDocument;
    ASSERT_EQ(document.links.vecItems.size(), 1u);
    EXPECT_EQ(document.forms.vecItems.size(), 1u);
    EXPECT_TRUE(Warned(site, "nest deeper than the limit of 512"));
}

TEST(LoadLimitsTest, ParserTreeOfAnyDepthIsFreedWithoutRecursion) {
    // Parsed without the nesting limit: the tree is 200 000 deep, and freeing it must not
    // take a stack frame per level.
    const NavmarkBrowser::ParsedHtml html(Repeat("<span>", 200000));
    // The html and body elements that the parser adds lie above the 200 000 spans, so the depth is
    // greater than that number. The tree is freed when html goes out of scope after this check.
    EXPECT_GT(ParsedTreeDepth(html), 200000u);
}

// A form end tag inside another element leaves the form open while the parser forgets it, so
// the next form opens inside; each element then belongs to every form around it. Forms beyond
// the limit are left out, with one warning, and the page's form elements stay within the
// limit's multiple of its elements.
TEST(LoadLimitsTest, FormsBeyondTheNestingLimitAreLeftOut) {
    for (const std::size_t nForms : {std::size_t{16}, std::size_t{17}, std::size_t{400}}) {
        MemoryFiles files;
        files.Add("/site/page.html",
                  Repeat("<form><span></form>", nForms) + Repeat("<input name=q>", 100));
        const auto site = Load(files);
        const auto& forms = site.vecDocuments.at(0).pDocument->forms.vecItems;
        const std::size_t nKept = std::min<std::size_t>(nForms, 16);
        ASSERT_EQ(forms.size(), nKept) << nForms;
        std::size_t nFormElements = 0;
        for (const auto& pForm : forms) {
            nFormElements += pForm->all.vecItems.size();
        }
        // The innermost form holds the 100 inputs, and each form around it holds them too; no
        // element of the page (spans, forms and inputs) counts more than once a kept form.
        EXPECT_GE(nFormElements, 100 * nKept) << nForms;
        EXPECT_LE(nFormElements, (nForms + nKept + 100) * nKept) << nForms;
        EXPECT_EQ(Warned(site, "more than the limit of 16 forms are open inside one another"),
                  nForms > 16)
            << nForms;
    }
}

TEST(LoadLimitsTest, AttributesBeyondTheLimitAreLeftOut) {
    std::string strInput = "<input name=kept";
    // Each attribute needs a name of its own, a0 to a199999, because HTML drops a repeated name
    // and the element would then stay below the limit.
    for (int i = 0; i < 200000; ++i) {
        strInput += " a" + std::to_string(i);
    }
    MemoryFiles files;
    files.Add("/site/page.html", "<form>" + strInput + "></form>");
    const auto site = Load(files);
    ASSERT_EQ(site.vecDocuments.at(0).pDocument->forms.vecItems.size(), 1u);
    EXPECT_TRUE(Warned(site, "more than the limit of 1024 attributes"));
}

// Frames that multiply or nest: the documents stop at the limit, each limit warns once.
struct FrameLimitCase {
    const char* pszName;
    // Adds the files of the case, which must include /site/page.html.
    std::function<void(MemoryFiles&)> fnFiles;
    // Changes the default limits; an empty function leaves them as they are.
    std::function<void(LoadLimits&)> fnLimits;
    // Counts the page itself as well as its frames.
    std::size_t nDocuments;
    const char* pszWarning;
};

class FrameLimitTest : public testing::TestWithParam<FrameLimitCase> {};

TEST_P(FrameLimitTest, StopsAtTheLimitWithOneWarning) {
    MemoryFiles files;
    GetParam().fnFiles(files);
    LoadLimits limits;
    GetParam().fnLimits(limits);
    const auto site = Load(files, limits);
    EXPECT_EQ(site.vecDocuments.size(), GetParam().nDocuments);
    // The count has to be exactly one: a limit that is met by many frames must not repeat its
    // warning for each of them.
    EXPECT_EQ(std::count_if(site.vecWarnings.begin(), site.vecWarnings.end(),
                            [](const std::string& str) {
                                return str.find(GetParam().pszWarning) != str.npos;
                            }),
              1);
}

// Each file frames the next one twice, so the number of documents doubles at each level. In full,
// f20.html would be loaded 2^20 = 1 048 576 times from only 21 small files, at a depth well under
// the limit of 100. That leaves the limit on documents to stop it.
void DoublingFrames(MemoryFiles& files) {
    files.Add("/site/page.html", "<iframe src=f1.html></iframe><iframe src=f1.html></iframe>");
    for (int i = 1; i <= 20; ++i) {
        const std::string strNext = "f" + std::to_string(i + 1) + ".html";
        files.Add("/site/f" + std::to_string(i) + ".html",
                  "<iframe src=" + strNext + "></iframe><iframe src=" + strNext + "></iframe>");
    }
}

// Each file holds one frame, so the documents form a single line of 6000 below the page. That is
// longer than both frame depths used below, 100 and 3000, so the chain does not end by itself
// before a limit does.
void FrameChain(MemoryFiles& files) {
    files.Add("/site/page.html", "<iframe src=f1.html></iframe>");
    for (int i = 1; i <= 6000; ++i) {
        files.Add("/site/f" + std::to_string(i) + ".html",
                  "<iframe src=f" + std::to_string(i + 1) + ".html></iframe>");
    }
}

// The page takes 10 frames of 30 bytes, 300 in all, and big.html takes 1003 bytes. The byte limits
// of the cases below depend on these sizes.
void BigFrames(MemoryFiles& files) {
    files.Add("/site/page.html", Repeat("<iframe src=big.html></iframe>", 10));
    files.Add("/site/big.html", "<p>" + std::string(1000, 'x'));
}

// Chain gives 101 documents, the page and 100 levels of frames. With the depth raised to 3000, the
// limit of 1000 documents is met first. In BytesInAll the page and four frames make 300 + 4 * 1003
// = 4312 bytes, and a fifth would make 5315, past 5000, so 5 documents remain. In BytesPerFile the
// page's 300 bytes stay under 500 while each frame is too large; all 11 documents are still
// listed, with a single warning.
INSTANTIATE_TEST_SUITE_P(
    FramesWithoutEnd, FrameLimitTest,
    testing::Values(FrameLimitCase{"FanOut", DoublingFrames, [](LoadLimits&) {}, 1000,
                                   "limit of 1000 documents"},
                    FrameLimitCase{"Chain", FrameChain, [](LoadLimits&) {}, 101,
                                   "deeper than the limit of 100"},
                    FrameLimitCase{"ChainWithAChangedLimit", FrameChain,
                                   [](LoadLimits& limits) { limits.nMaxFrameDepth = 3000; }, 1000,
                                   "limit of 1000 documents"},
                    FrameLimitCase{"BytesInAll", BigFrames,
                                   [](LoadLimits& limits) { limits.nMaxPageBytes = 5000; }, 5,
                                   "limit of 5000 bytes in all"},
                    FrameLimitCase{"BytesPerFile", BigFrames,
                                   [](LoadLimits& limits) { limits.nMaxFileBytes = 500; }, 11,
                                   "larger than the limit of 500 bytes per file"}),
    CaseName());

// The memory a page holds: what its documents hold is counted as they load, and once it reaches
// the limit the further frames show nothing, with one warning; a document whose parse would
// pass what is left shows empty instead of being parsed.
class MemoryLimitTest : public testing::Test {
protected:
    // A page of nFrames frames, each showing a file of many links (a model of some size).
    static MemoryFiles LinkFrames(std::size_t nFrames) {
        MemoryFiles files;
        files.Add("/site/page.html", Repeat("<iframe src=links.html></iframe>", nFrames));
        files.Add("/site/links.html", Repeat("<a href=x.html>a link of the frame</a>", 2000));
        return files;
    }

    // What the loader counts for one document of the site.
    static std::size_t HeldBy(const NavmarkBrowser::LoadedDocument& document) {
        return NavmarkBrowser::ModelFootprint(*document.pDocument) +
               (document.pSource ? document.pSource->size() : 0);
    }
};

TEST_F(MemoryLimitTest, FurtherFramesShowNothingOnceThePageHoldsTheLimit) {
    MemoryFiles unlimitedFiles = LinkFrames(40);
    const auto whole = Load(unlimitedFiles);
    ASSERT_EQ(whole.vecDocuments.size(), 41u);
    const std::size_t nPerFrame = HeldBy(whole.vecDocuments[1]);

    LoadLimits limits;
    limits.nMaxMemoryBytes = 10 * nPerFrame;
    MemoryFiles files = LinkFrames(40);
    const auto site = Load(files, limits);
    EXPECT_GE(site.vecDocuments.size(), 9u);
    EXPECT_LE(site.vecDocuments.size(), 12u);
    std::size_t nHeld = 0;
    for (const auto& document : site.vecDocuments) {
        nHeld += HeldBy(document);
    }
    EXPECT_LE(nHeld, limits.nMaxMemoryBytes + nPerFrame);
    EXPECT_EQ(std::count_if(site.vecWarnings.begin(), site.vecWarnings.end(),
                            [](const std::string& str) {
                                return str.find("reached the memory limit of") != str.npos;
                            }),
              1);
}

TEST_F(MemoryLimitTest, ADocumentWhoseParseWouldPassWhatIsLeftShowsEmpty) {
    LoadLimits limits;
    limits.nMaxMemoryBytes = 512 * 1024;
    MemoryFiles files = LinkFrames(3);
    const auto site = Load(files, limits);
    ASSERT_EQ(site.vecDocuments.size(), 2u); // the top page, and the first frame shown empty
    EXPECT_EQ(site.vecDocuments[1].content, NavmarkBrowser::LoadedDocument::Content::MissingFile);
    EXPECT_TRUE(site.vecDocuments[1].pDocument->links.vecItems.empty());
    EXPECT_TRUE(Warned(site, "links.html: parsing it would take more than the"));
    EXPECT_TRUE(Warned(site, "the document is not parsed and shows empty"));
    EXPECT_TRUE(Warned(site, "reached the memory limit of 524288 bytes"));
}

} // namespace
