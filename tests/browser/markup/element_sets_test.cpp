/*
 * Asks each predicate on element names for one name in its set and for one outside it, the latter
 * often a near miss. The table-driven suite covers the predicates that take a name alone. Separate
 * tests cover those that also need a namespace, an encoding flag or a list of names, where the
 * same name can give different answers.
 */
#include "browser/markup/element_sets.h"

#include <gtest/gtest.h>
#include <string_view>

namespace NavmarkBrowser::Markup {
namespace {

// One question to one predicate. The predicates share a signature, so a function pointer lets a
// single test body serve them all; a predicate with further parameters doesn't fit here and needs
// a test of its own.
struct SetCase {
    const char* pszName;
    bool (*pfnInSet)(std::string_view);
    std::string_view strElement;
    bool bInSet;
};

class ElementSets : public testing::TestWithParam<SetCase> {};

// The comparison is with the expected bool, so rows for names outside a set are checked as
// strictly as those for names inside.
TEST_P(ElementSets, HoldTheElementsTheParserTreatsAlike) {
    EXPECT_EQ(GetParam().pfnInSet(GetParam().strElement), GetParam().bInSet);
}

// The names outside are chosen to catch loose matching: h7 and hr share the first letter and the
// length of h1, so a heading needs its digit checked as well. Some names are out because the name
// alone can't decide. In the HTML standard, font leaves foreign content only with certain
// attributes, and whether table closes a paragraph depends on the document's mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementSets,
    testing::Values(SetCase{"VoidBr", IsVoid, "br", true},
                    SetCase{"VoidImage", IsVoid, "image", true},
                    SetCase{"VoidNotDiv", IsVoid, "div", false},
                    SetCase{"HeadingH1", IsHeading, "h1", true},
                    SetCase{"HeadingH6", IsHeading, "h6", true},
                    SetCase{"HeadingNotH7", IsHeading, "h7", false},
                    SetCase{"HeadingNotHr", IsHeading, "hr", false},
                    SetCase{"FormattingNobr", IsFormatting, "nobr", true},
                    SetCase{"FormattingNotSpan", IsFormatting, "span", false},
                    SetCase{"MarkerTemplate", PutsMarker, "template", true},
                    SetCase{"MarkerNotTable", PutsMarker, "table", false},
                    // Closing a paragraph keeps formatting closed, but xmp reopens it.
                    SetCase{"KeepsClosedDiv", KeepsFormattingClosed, "div", true},
                    SetCase{"KeepsClosedTable", KeepsFormattingClosed, "table", true},
                    SetCase{"KeepsClosedNotXmp", KeepsFormattingClosed, "xmp", false},
                    SetCase{"KeepsClosedNotSpan", KeepsFormattingClosed, "span", false},
                    SetCase{"SpecialAddress", IsSpecialHtml, "address", true},
                    SetCase{"SpecialNotSpan", IsSpecialHtml, "span", false},
                    SetCase{"ClosesParagraphXmp", ClosesParagraph, "xmp", true},
                    SetCase{"ClosesParagraphNotTable", ClosesParagraph, "table", false},
                    SetCase{"LeavesForeignTable", LeavesForeignContent, "table", true},
                    SetCase{"LeavesForeignNotFont", LeavesForeignContent, "font", false},
                    SetCase{"ClosesByScopeUl", ClosesByScope, "ul", true},
                    SetCase{"ClosesByScopeNotP", ClosesByScope, "p", false},
                    SetCase{"ModeResetSelect", ConfusesModeReset, "select", true},
                    SetCase{"ModeResetNotDiv", ConfusesModeReset, "div", false},
                    SetCase{"TablePartTr", IsTablePart, "tr", true},
                    SetCase{"TablePartNotTable", IsTablePart, "table", false},
                    SetCase{"RawTextPlaintext", IsRawText, "plaintext", true},
                    SetCase{"RawTextNotPre", IsRawText, "pre", false},
                    SetCase{"EmptyNameInNoSet", IsSpecialHtml, "", false}),
    [](const testing::TestParamInfo<SetCase>& caseInfo) { return caseInfo.param.pszName; });

// The name title is special in SVG and not in MathML, and mtext the other way round, so a lookup
// that ignored the namespace would fail here.
TEST(ForeignElements, SpecialOnesBoundScopesInTheirOwnNamespace) {
    EXPECT_TRUE(IsForeignSpecial(Namespace::Svg, "foreignobject"));
    EXPECT_TRUE(IsForeignSpecial(Namespace::Svg, "title"));
    EXPECT_FALSE(IsForeignSpecial(Namespace::MathMl, "title"));
    EXPECT_TRUE(IsForeignSpecial(Namespace::MathMl, "mtext"));
    EXPECT_FALSE(IsForeignSpecial(Namespace::Svg, "mtext"));
}

// The last argument says whether the element has an HTML encoding. It decides for annotation-xml
// alone among these: mi and desc hold without it, and g stays out even with it.
TEST(ForeignElements, AnAnnotationHoldsHtmlOnlyWithAnHtmlEncoding) {
    EXPECT_TRUE(IsIntegrationPoint(Namespace::MathMl, "annotation-xml", true));
    EXPECT_FALSE(IsIntegrationPoint(Namespace::MathMl, "annotation-xml", false));
    EXPECT_TRUE(IsIntegrationPoint(Namespace::MathMl, "mi", false));
    EXPECT_TRUE(IsIntegrationPoint(Namespace::Svg, "desc", false));
    EXPECT_FALSE(IsIntegrationPoint(Namespace::Svg, "g", true));
}

// "u" is a prefix of "ul" and must not match it; an empty list matches nothing.
TEST(ElementSets, IsOneOfComparesWholeNames) {
    EXPECT_TRUE(IsOneOf("ul", {"ol", "ul"}));
    EXPECT_FALSE(IsOneOf("u", {"ol", "ul"}));
    EXPECT_FALSE(IsOneOf("ul", {}));
}

} // namespace
} // namespace NavmarkBrowser::Markup
