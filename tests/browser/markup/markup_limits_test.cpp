// The limiter as a whole (LimitMarkup), without the parser: markup within the limits comes back
// as it was. (The loader's suites check the parser's tree of limited markup.)
#include "browser/markup/markup_limits.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using NavmarkTestSupport::CaseName;

std::string Repeat(const std::string& str, std::size_t nTimes) {
    std::string strResult;
    strResult.reserve(str.size() * nTimes);
    for (std::size_t i = 0; i < nTimes; ++i) {
        strResult += str;
    }
    return strResult;
}

// Markup that a browser nests no deeper than the limit is left as it is.
struct UnchangedCase {
    const char* pszName;
    std::string strHtml;
};

class UnchangedMarkupTest : public testing::TestWithParam<UnchangedCase> {};

TEST_P(UnchangedMarkupTest, ComesBackAsItWas) {
    const auto limited =
        NavmarkBrowser::LimitMarkup(GetParam().strHtml, NavmarkBrowser::MarkupLimits{});
    EXPECT_EQ(limited.strHtml, GetParam().strHtml);
    EXPECT_FALSE(limited.bNestingLimited || limited.bAttributesLeftOut ||
                 limited.bFormattingLeftOut);
}

INSTANTIATE_TEST_SUITE_P(
    PagesOfManyElements, UnchangedMarkupTest,
    testing::Values(
        UnchangedCase{"UnclosedParagraphs", Repeat("<p>text", 3000)},
        UnchangedCase{"UnclosedListItems", "<ul>" + Repeat("<li>item", 3000)},
        UnchangedCase{"UnclosedOptions", Repeat("<select>" + Repeat("<option>o", 50), 100)},
        UnchangedCase{"DefinitionLists", Repeat("<dl><dt>a<dd>b</dl>", 1000)},
        UnchangedCase{"TablesWithOpenCells", Repeat("<table><tr><td><p>x<td><div>y</table>", 1000)},
        UnchangedCase{"ParagraphsInDivs", Repeat("<div><p>x</div>", 2000)},
        UnchangedCase{"UnclosedLinks", Repeat("<a href=x>x", 2000)},
        UnchangedCase{"TagsInScriptAndComments",
                      "<script>" + Repeat("<div>", 2000) + "</script><!--" + Repeat("<b>", 2000) +
                          "--><textarea>" + Repeat("<span>", 2000) + "</textarea>"},
        UnchangedCase{"SvgOfSelfClosedShapes",
                      "<svg>" + Repeat("<path d=\"M0\"/>", 3000) + "</svg>"},
        UnchangedCase{"Framesets", Repeat("<frameset>", 100) + Repeat("<frame src=a>", 100)},
        UnchangedCase{"CellsEndedByTheirImpliedBody", Repeat("<table><td></tbody><span>", 3000)},
        UnchangedCase{"CellsEndedByTheirImpliedRow", Repeat("<table><td></tr><span>", 3000)}),
    CaseName());

} // namespace
