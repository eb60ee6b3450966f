/*
 * Collects insertions and removals against a fixed source text and checks the text that Finish
 * builds from them. Places are byte offsets into the unchanged source, with the end of a removed
 * range excluded. Finish is called on an rvalue, so it comes last.
 */
#include "browser/markup/markup_edit.h"

#include <gtest/gtest.h>
#include <string>

namespace NavmarkBrowser::Markup {
namespace {

TEST(MarkupEdit, WithoutChangesGivesTheSourceBack) {
    MarkupEdit edit("<p>unchanged</p>");
    EXPECT_EQ(std::move(edit).Finish(), "<p>unchanged</p>");
}

TEST(MarkupEdit, AppliesChangesInTheOrderOfTheirPlaces) {
    MarkupEdit edit("<div a=1 b=2><p>");
    // Made out of order, as a tag's surplus attribute before an end tag in front of the tag.
    edit.Remove(8, 12);
    // Offset 0 is still the source's own start: the earlier removal of " b=2", bytes 8 to 11,
    // shifts nothing.
    edit.Insert(0, "</x>");
    EXPECT_EQ(std::move(edit).Finish(), "</x><div a=1><p>");
}

TEST(MarkupEdit, ChangesAtOnePlaceKeepTheirOrder) {
    MarkupEdit edit("<b>");
    edit.Insert(0, "1");
    edit.Insert(0, "2");
    edit.Insert(3, "3");
    EXPECT_EQ(std::move(edit).Finish(), "12<b>3");
}

TEST(MarkupEdit, TextPutInWhereTheSourceIsLeftOutStays) {
    MarkupEdit edit("<form><form>");
    edit.Insert(6, "</p>");
    edit.Remove(6, 12);
    EXPECT_EQ(std::move(edit).Finish(), "<form></p>");
}

TEST(MarkupEdit, OverlappingPartsLeftOutCountOnce) {
    MarkupEdit edit("0123456789");
    edit.Remove(2, 6);
    edit.Remove(4, 8);
    edit.Remove(5, 6);
    // The three ranges join into 2 to 8, which leaves bytes 0, 1, 8 and 9.
    EXPECT_EQ(std::move(edit).Finish(), "01"
                                        "89");
}

TEST(MarkupEdit, LeavesOutTheEnd) {
    MarkupEdit edit("<p><select>");
    edit.Remove(3, 11);
    EXPECT_EQ(edit.Source(), "<p><select>");
    EXPECT_EQ(std::move(edit).Finish(), "<p>");
}

} // namespace
} // namespace NavmarkBrowser::Markup
