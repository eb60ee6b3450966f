// Inner text as the browser renders it, read from the first link of a one-link page.
#include "loader_test_support.h"

#include <gtest/gtest.h>

namespace {

using NavmarkLoaderTest::LoadPage;
using NavmarkLoaderTest::Text;

// One link's content with the inner text expected for it. The content goes into the page
// unescaped, so a row may hold tags, entities, comments and quotes of either kind.
struct RenderedCase {
    const char* pszName;
    const char* pszContent; // what stands between <a href="x.html"> and </a>
    // Line ends are expected as \r\n and a following table cell as \t. A newline or tab in the
    // source outside pre therefore can't pass for one, since it has to come out as a plain space.
    const char* pszText;    // the expected inner text; "<null>" for none
};

class RenderedTextTest : public testing::TestWithParam<RenderedCase> {};

// The link stands between "before " and " after" in one div, so each row also shows that the
// neighbouring text neither enters the result nor changes its blanks. "   Home" keeps one leading
// space although "before " already ends in one, and "Home \n " keeps one trailing space although
// another follows the link.
TEST_P(RenderedTextTest, InnerTextOfLink) {
    const auto site = LoadPage(std::string("<div>before <a href=\"x.html\">") +
                               GetParam().pszContent + "</a> after</div>");
    // The access by at() throws when no document was loaded, which fails the test instead of
    // reading past the end.
    const auto& links = site.vecDocuments.at(0).pDocument->links.vecItems;
    // This has to be an ASSERT: it leaves the test before links[0] is read from an empty list.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(Text(links[0]->optInnerText), GetParam().pszText);
}

// Many rows differ from a neighbour in one point, which shows the rule at work. With
// "display:none;display:inline" the later declaration wins and gives "axb"; adding !important to
// the first turns that into "ab". In "x <img> y" the image yields no text, so the two spaces meet
// and collapse into one, while in "Line <br> two" the break takes the spaces on both sides. Blocks
// put \r\n between themselves and their neighbours but none at the start or end: two divs give
// "One\r\nTwo". A br does count at the edge, so "<br>" alone gives "\r\n" and not "<null>".
INSTANTIATE_TEST_SUITE_P(
    Rules, RenderedTextTest,
    testing::Values(
        RenderedCase{"PlainText", "Home", "Home"},
        RenderedCase{"LeadingBlanksCollapseToOneSpace", "   Home", " Home"},
        RenderedCase{"TrailingBlanksCollapseToOneSpace", "Home \n ", "Home "},
        RenderedCase{"InnerRunsCollapse", "\n  Two\t\twords \r\n here", " Two words here"},
        RenderedCase{"SingleSpacesBetweenWordsStay", "Read the article 0.5",
                     "Read the article 0.5"},
        RenderedCase{"DoubleSpaceInsideCollapses", "a  b", "a b"},
        RenderedCase{"TabInsideBecomesSpace", "a\tb", "a b"},
        RenderedCase{"NewlineInsideBecomesSpace", "a\nb", "a b"},
        RenderedCase{"SpaceThenTabCollapse", "a \tb", "a b"},
        RenderedCase{"TrailingTabBecomesSpace", "ab\t", "ab "},
        RenderedCase{"CommentBetweenTexts", "Home<!-- x -->page", "Homepage"},
        RenderedCase{"NoContent", "", "<null>"},
        RenderedCase{"WhiteSpaceAlone", " \n\t ", "<null>"},
        RenderedCase{"ImageAlone", "<img src=\"logo.png\" alt=\"Logo\">", "<null>"},
        RenderedCase{"ImageBetweenBlanks", "\n  <img src=\"logo.png\">\n", "<null>"},
        RenderedCase{"ImageInsideText", "x <img src=\"i.png\"> y", "x y"},
        RenderedCase{"LineBreakAlone", "<br>", "\r\n"},
        RenderedCase{"LineBreakFirst", "<br>Text", "\r\nText"},
        RenderedCase{"LineBreakDropsAdjacentSpaces", "Line <br> two", "Line\r\ntwo"},
        RenderedCase{"BlocksOnLinesOfTheirOwn", "<div>One</div><div>Two</div>", "One\r\nTwo"},
        RenderedCase{"BlockAfterText", "Intro<p>Para</p>", "Intro\r\nPara"},
        RenderedCase{"InlineMarkup", "<b>Bold</b> and <i>italic</i>", "Bold and italic"},
        RenderedCase{"HiddenAttribute", "a<span hidden>secret</span>b", "ab"},
        RenderedCase{"DisplayNone", "a<span style=\"color: red; display : NONE\">x</span>b", "ab"},
        RenderedCase{"VisibilityHidden", "a<span style='visibility:hidden !important'>x</span>b",
                     "ab"},
        RenderedCase{"VisibleStyle", "a<span style=\"display:inline\">x</span>b", "axb"},
        RenderedCase{"ScriptAndStyle", "<script>var x = 1;</script><style>p{}</style>Go", "Go"},
        RenderedCase{"NoBreakSpaceStays", "&nbsp;x", "\xC2\xA0x"},
        RenderedCase{"Entities", "Fish &amp; chips", "Fish & chips"},
        RenderedCase{"TableCellsAndRows",
                     "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
                     "a\tb\r\nc"},
        RenderedCase{"Preformatted", "<pre>  two\nlines</pre>", "  two\r\nlines"},
        RenderedCase{"InlineStyleBlock", "<span style=\"display:block\">blk</span>z", "blk\r\nz"},
        RenderedCase{"InlineStyleListItem", "a<b style='DISPLAY: list-item'>b</b>c", "a\r\nb\r\nc"},
        RenderedCase{"InlineStyleInlineBlock", "<div style=\"display:inline\">a</div>b", "ab"},
        RenderedCase{"InlineStyleCell", "<span style=\"display:table-cell\">a</span><span>b</span>",
                     "a\tb"},
        RenderedCase{"LastDisplayWins", "a<span style=\"display:none;display:inline\">x</span>b",
                     "axb"},
        RenderedCase{"ImportantDisplayWins",
                     "a<span style=\"display:none!important;display:inline\">x</span>b", "ab"},
        RenderedCase{"ClosedDetailsShowsSummary",
                     "<details><summary>More</summary>hidden <b>text</b></details>", "More"},
        RenderedCase{"ClosedDetailsFirstSummaryOnly",
                     "<details>x<summary>One</summary><summary>Two</summary></details>", "One"},
        RenderedCase{"OpenDetails", "<details open><summary>More</summary>shown</details>",
                     "More\r\nshown"},
        RenderedCase{"ClosedDialog", "a<dialog>inside</dialog>b", "ab"},
        RenderedCase{"OpenDialog", "a<dialog open>inside</dialog>b", "a\r\ninside\r\nb"},
        RenderedCase{"RubyParentheses", "<ruby>kan<rp>(</rp><rt>ji</rt><rp>)</rp></ruby>", "kanji"},
        RenderedCase{"MeterFallback", "Level <meter value=0.5>50%</meter> ok", "Level ok"}),
    NavmarkLoaderTest::CaseName());

} // namespace
