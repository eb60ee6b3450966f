// The page model's texts: absent, empty and present texts kept apart, lengths past 16 bits,
// copies independent of their source, and comparisons as with an optional string.
#include "browser/memory/model_text.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using NavmarkBrowser::ModelText;

// The name becomes part of the test's name, so it must be unique in the list and made of letters,
// digits or underscores.
struct TextCase {
    const char* pszName;
    std::optional<WideString> optText;
};

class ModelTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ModelTextTest, KeepsWhatItWasGiven) {
    const std::optional<WideString>& optText = GetParam().optText;
    const ModelText text(optText);
    EXPECT_EQ(text.has_value(), optText.has_value());
    EXPECT_TRUE(text == optText);
    EXPECT_EQ(std::optional<WideString>(text), optText);
    if (optText) {
        EXPECT_EQ(*text, WideStringView(*optText));
        EXPECT_EQ(text->size(), optText->size());
        // Up to seven characters below U+0100 stay in the text's word, no block of their own.
        const bool bNarrow =
            std::all_of(optText->begin(), optText->end(), [](OLECHAR ch) { return ch < 0x100; });
        // The limit follows the pointer size: seven characters where pointers have eight bytes,
        // three where they have four.
        if (bNarrow && optText->size() <= sizeof(void*) - 1) {
            EXPECT_EQ(text.HeldBytes(), 0u);
        } else {
            // A lower bound, so a block may be larger. "checkbox" needs at least 8 * 1 + 4 = 12
            // bytes; the euro sign followed by "1" is short but not narrow, and needs at least 2 *
            // 2 + 4 = 8.
            EXPECT_GE(text.HeldBytes(), optText->size() * (bNarrow ? 1 : 2) + 4);
        }
    } else {
        EXPECT_EQ(text.HeldBytes(), 0u);
        EXPECT_TRUE(text == std::nullopt);
    }

    ModelText copy = text;
    ModelText moved = ModelText(text);
    EXPECT_TRUE(copy == text);
    EXPECT_TRUE(moved == text);
    // If copies shared a block that assignment changed in place, moved or text would show it here.
    copy = OLESTR("changed");
    EXPECT_TRUE(moved == text);
    EXPECT_TRUE(copy == OLESTR("changed"));
    // "changed" has seven narrow characters and may sit in the word, so for long texts this
    // assignment goes from word to block, and the reset below gives up the copy's block alone.
    copy = text;
    EXPECT_TRUE(copy == text);
    copy.reset();
    EXPECT_FALSE(copy);
    EXPECT_TRUE(moved == text);
}

// WithNul passes its length, as the constructor would otherwise stop at the zero. Cut to 16 bits,
// a length of 0x10000 would become 0 and 70000 would become 4464, so both would be caught by the
// size check.
INSTANTIATE_TEST_SUITE_P(
    Texts, ModelTextTest,
    ::testing::Values(TextCase{"Absent", std::nullopt}, TextCase{"Empty", WideString()},
                      TextCase{"Short", WideString(OLESTR("on"))},
                      TextCase{"SevenLatin1", WideString(OLESTR("caf\u00e9 ab"))},
                      TextCase{"EightLatin1", WideString(OLESTR("checkbox"))},
                      TextCase{"ShortBeyondLatin1", WideString(OLESTR("\u20ac1"))},
                      TextCase{"LongBeyondLatin1",
                               WideString(OLESTR("price in \u20ac and \u00a3"))},
                      TextCase{"WithNul", WideString(OLESTR("a\0b"), 3)},
                      TextCase{"LongerThan16Bits", WideString(70000, OLECHAR{'x'})},
                      TextCase{"Exactly16Bits", WideString(0x10000, OLECHAR{'y'})}),
    [](const ::testing::TestParamInfo<TextCase>& caseInfo) { return caseInfo.param.pszName; });

// The unequal pairs differ as little as possible: one character less, or another case in the last
// one. FromLatin1 takes each byte as one character, so the single byte E9 equals U+00E9.
TEST(ModelTextCompare, TextsKeptInTheirWordOrInABlockCompareByTheirCharacters) {
    const ModelText shortText(OLESTR("radio"));
    const ModelText longText(OLESTR("a longer text"));
    EXPECT_FALSE(shortText == longText);
    EXPECT_TRUE(shortText == ModelText::FromLatin1("radio"));
    EXPECT_TRUE(longText == ModelText::FromLatin1("a longer text"));
    EXPECT_FALSE(shortText == OLESTR("radi"));
    EXPECT_FALSE(longText == OLESTR("a longer texT"));
    EXPECT_TRUE(ModelText::FromLatin1("caf\xe9") == OLESTR("caf\u00e9"));
}

TEST(ModelTextCompare, AnEmptyTextIsNoAbsentOne) {
    const ModelText empty(OLESTR(""));
    const ModelText absent;
    EXPECT_FALSE(empty == absent);
    EXPECT_TRUE(empty == WideString());
    EXPECT_FALSE(absent == WideString());
    // value_or falls back for an absent text alone; the empty one returns its own empty string.
    EXPECT_EQ(absent.value_or(OLESTR("none")), OLESTR("none"));
    EXPECT_EQ(empty.value_or(OLESTR("none")), OLESTR(""));
}

} // namespace
