/*
 * Drives the stack of open elements and the list of formatting entries kept beside it, through the
 * steps a parser takes for start and end tags. Elements are named by their index from the bottom,
 * with -1 for none. Closing an element leaves its formatting entry in place, so that
 * ReopenFormatting can open it again; Adopt and markers are what take entries away. PutMarker
 * follows the Push of the element it belongs to. Most tests start with html and body open, which
 * shifts the indexes and sizes they expect by two.
 */
#include "browser/markup/open_elements.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace NavmarkBrowser::Markup {
namespace {

using namespace std::string_view_literals;

// html and body open, as the parser has them before the content.
class OpenElementsTest : public testing::Test {
protected:
    // These take indexes 0 and 1, so the first element a test pushes is at 2.
    OpenElementsTest() {
        elements.Push("html", false);
        elements.Push("body", false);
    }

    OpenElements elements;
};

// The stack is html 0, body 1, div 2, span 3, div 4. A list of names gives the highest index among
// them, here the span's 3 and not the body's 1. The second argument of CountOpen caps the count,
// so two open divs count as 1 under a cap of 1.
TEST_F(OpenElementsTest, NearestFindsTheInnermostOfAName) {
    elements.Push("div", false);
    elements.Push("span", false);
    elements.Push("div", false);
    EXPECT_EQ(elements.Size(), 5U);
    EXPECT_EQ(elements.Nearest("div"sv), 4);
    EXPECT_EQ(elements.Nearest({"span", "body"}), 3);
    EXPECT_EQ(elements.CountOpen("div", 10), 2U);
    EXPECT_EQ(elements.CountOpen("div", 1), 1U);
    elements.Pop();
    EXPECT_EQ(elements.Nearest("div"sv), 2);
    EXPECT_TRUE(elements.TopIs("span"));
    EXPECT_EQ(elements.Nearest("table"sv), -1);
}

// The p at index 3 is special and lies above the span at 2, so it shields the span. It doesn't
// shield itself, nor the em above it. An index of -1 counts as unreachable, which lets the result
// of Nearest be passed on unchecked.
TEST_F(OpenElementsTest, AnEndTagDoesNotReachBelowASpecialElement) {
    elements.Push("span", false);
    elements.Push("p", false);
    elements.Push("em", false);
    EXPECT_FALSE(elements.ReachableByEndTag(elements.Nearest("span"sv)));
    EXPECT_TRUE(elements.ReachableByEndTag(elements.Nearest("p"sv)));
    EXPECT_TRUE(elements.ReachableByEndTag(elements.Nearest("em"sv)));
    EXPECT_FALSE(elements.ReachableByEndTag(-1));
}

// The member pointer picks the kind of scope, and the answer is the index of the nearest element
// that bounds it. With the table gone, the ul at 2 still bounds the list scope, while the plain
// scope has no boundary left and gives -1.
TEST_F(OpenElementsTest, ScopesStopAtTheirBoundaries) {
    elements.Push("ul", false);
    elements.Push("li", false);
    elements.Push("table", false);
    EXPECT_EQ(elements.At(&OpenElements::Element::nScope), elements.Nearest("table"sv));
    elements.Pop();
    // ul bounds the list scope, not the plain one.
    EXPECT_EQ(elements.At(&OpenElements::Element::nListScope), elements.Nearest("ul"sv));
    EXPECT_EQ(elements.At(&OpenElements::Element::nScope), -1);
    elements.Push("button", false);
    EXPECT_EQ(elements.At(&OpenElements::Element::nButtonScope), elements.Nearest("button"sv));
}

// PopTo closes the element at the given index too, so body is on top afterwards. The entry for b
// outlives its element, and the reopening works from that entry.
TEST_F(OpenElementsTest, FormattingClosedEarlyIsReopened) {
    elements.PushFormatting("b", "");
    elements.Push("span", false);
    elements.PopTo(elements.Nearest("b"sv));
    EXPECT_TRUE(elements.TopIs("body"));
    EXPECT_EQ(elements.FormattingEntries(), 1U);
    elements.ReopenFormatting();
    EXPECT_TRUE(elements.TopIs("b"));
    EXPECT_TRUE(elements.Top().bFormatting);
    // Open already: nothing more to reopen.
    elements.ReopenFormatting();
    EXPECT_EQ(elements.Size(), 3U);
}

// The limit applies to entries of the same name and attributes, not to open elements. Five fonts
// of size 2 leave three entries but stay open, and the one of size 3 counts separately: 2 + 5 + 1
// gives a size of 8.
TEST_F(OpenElementsTest, OfThreeLikeEntriesTheEarliestGoes) {
    for (int i = 0; i < 5; ++i) {
        elements.PushFormatting("font", " size=2");
    }
    EXPECT_EQ(elements.FormattingEntries(), 3U);
    elements.PushFormatting("font", " size=3");
    EXPECT_EQ(elements.FormattingEntries(), 4U);
    EXPECT_EQ(elements.Size(), 8U);
}

// The marker is not counted: the two entries are those of i and b. Closing the td drops the b
// entered after its marker and keeps the i entered before it.
TEST_F(OpenElementsTest, ACellClearsTheFormattingOpenedInItWhenItCloses) {
    elements.PushFormatting("i", "");
    elements.Push("td", false);
    elements.PutMarker();
    elements.PushFormatting("b", "");
    EXPECT_EQ(elements.FormattingEntries(), 2U);
    elements.PopTo(elements.Nearest("td"sv));
    EXPECT_EQ(elements.FormattingEntries(), 1U);
    // A marker stops the reopening: the i before the cell is open still.
    EXPECT_TRUE(elements.TopIs("i"));
}

// The entries are cleared by a direct call here, without closing the object first.
TEST_F(OpenElementsTest, ClearToMarkerTakesTheEntriesAfterTheMarker) {
    elements.Push("object", false);
    elements.PutMarker();
    elements.PushFormatting("b", "");
    elements.PushFormatting("u", "");
    elements.ClearToMarker();
    EXPECT_EQ(elements.FormattingEntries(), 0U);
}

TEST_F(OpenElementsTest, AMisnestedFormattingEndTagClosesItOnBothSidesOfTheBlock) {
    // <b><p>text</b>: b leaves from under the p, a copy opens inside the p for what the p held,
    // and the end tag, adopted again, closes that copy: the p stays open, outside any b.
    elements.PushFormatting("b", "");
    elements.Push("p", false);
    EXPECT_TRUE(elements.Adopt("b"));
    EXPECT_TRUE(elements.TopIs("p"));
    EXPECT_EQ(elements.Nearest("b"sv), -1);
    // Left are html, body and p: both the first b and its copy are gone.
    EXPECT_EQ(elements.Size(), 3U);
    EXPECT_EQ(elements.FormattingEntries(), 0U);
}

TEST_F(OpenElementsTest, AMisnestedFormattingEndTagClosesTheFormattingAboveItForReopening) {
    // <b><div><i>text</b>: the i within the div closes with b's copy, and its entry stays to
    // be reopened before the div's next content.
    elements.PushFormatting("b", "");
    elements.Push("div", false);
    elements.PushFormatting("i", "");
    EXPECT_TRUE(elements.Adopt("b"));
    EXPECT_EQ(elements.Nearest("b"sv), -1);
    EXPECT_TRUE(elements.TopIs("div"));
    // The one entry left is that of i; the entry of b went with its end tag.
    EXPECT_EQ(elements.FormattingEntries(), 1U);
    elements.ReopenFormatting();
    EXPECT_TRUE(elements.TopIs("i"));
}

TEST_F(OpenElementsTest, AFormattingEndTagWithoutASpecialElementAboveClosesIt) {
    elements.PushFormatting("b", "");
    elements.Push("span", false);
    EXPECT_TRUE(elements.Adopt("b"));
    EXPECT_TRUE(elements.TopIs("body"));
    EXPECT_EQ(elements.FormattingEntries(), 0U);
}

// A false result means that no formatting entry had this name and the stack was left as it was, so
// the caller has to handle the end tag in the ordinary way.
TEST_F(OpenElementsTest, AnEndTagOfNoEntryWorksAsOtherEndTags) {
    elements.Push("span", false);
    EXPECT_FALSE(elements.Adopt("b"));
    EXPECT_EQ(elements.Size(), 3U);
}

// The flag of Push marks the element itself as foreign, so svg goes in with false and still makes
// its children foreign. The title above it takes its namespace from there. A plain name finds HTML
// elements only; the foreign title at index 3 needs its ForeignKey.
TEST_F(OpenElementsTest, ForeignElementsAreKeptApartFromHtmlOnes) {
    elements.Push("svg", false);
    EXPECT_TRUE(elements.ChildrenForeign());
    elements.Push("title", true);
    EXPECT_EQ(elements.Nearest("title"sv), -1);
    EXPECT_EQ(elements.Nearest(OpenElements::ForeignKey("title")), 3);
    EXPECT_EQ(elements.Top().ns, Namespace::Svg);
    // svg's title holds HTML again.
    EXPECT_FALSE(elements.ChildrenForeign());
    elements.Pop();
    elements.Push("g", true);
    EXPECT_TRUE(elements.ChildrenForeign());
}

// The select is found at index 2 through the optgroup and the option, but a single div above them
// hides it.
TEST_F(OpenElementsTest, ASelectIsInScopeWithOnlyOptionsAboveIt) {
    elements.Push("select", false);
    elements.Push("optgroup", false);
    elements.Push("option", false);
    EXPECT_EQ(elements.SelectInScope(), 2);
    elements.Push("div", false);
    EXPECT_EQ(elements.SelectInScope(), -1);
}

// The first call answers false and also records the start, so asking is not free of effect: the
// second call answers true.
TEST_F(OpenElementsTest, ATemplateIsStartedOnce) {
    elements.Push("template", false);
    const int nTemplate = elements.Nearest("template"sv);
    EXPECT_FALSE(elements.TemplateStarted(nTemplate));
    EXPECT_TRUE(elements.TemplateStarted(nTemplate));
    // The result is a reference into the element itself, which is why Top shows the new value.
    elements.TemplateColumnsOnly(nTemplate) = true;
    EXPECT_TRUE(elements.Top().bColumnsOnly);
}

// This test uses no fixture, so the stack starts empty. Each of the 5000 names is new and open for
// one step only, so what is kept per name grows or gets reused while the stack never holds more
// than one element. Neither an early name nor the last may be found afterwards.
TEST(OpenElements, NamesClosedOverAndOverKeepTheStackRight) {
    OpenElements elements;
    for (int i = 0; i < 5000; ++i) {
        elements.Push("e" + std::to_string(i), false);
        elements.Pop();
    }
    EXPECT_TRUE(elements.Empty());
    EXPECT_EQ(elements.Nearest("e1"sv), -1);
    EXPECT_EQ(elements.Nearest("e4999"sv), -1);
}

} // namespace
} // namespace NavmarkBrowser::Markup
