// The UTF-8 <-> UTF-16 conversions the loader, the Chromium-backed browser and the scanner
// share: text round-trips, and what cannot be converted becomes U+FFFD instead of failing.
#include "browser/text/utf_text.h"
#include "loader_test_support.h"

#include <gtest/gtest.h>

namespace {

// Both texts are string objects, so they are compared by length and content.
struct WideFromUtf8Case {
    const char* pszName;
    std::string strUtf8;
    std::u16string wstrExpected;
};

class WideFromUtf8Test : public testing::TestWithParam<WideFromUtf8Case> {};

TEST_P(WideFromUtf8Test, Converts) {
    EXPECT_EQ(NavmarkText::WideFromUtf8(GetParam().strUtf8), GetParam().wstrExpected);
}

// Malformed input costs one U+FFFD for each broken sequence, not for each byte: the truncated E2
// 82 gives one, and so does ED A0 80, the three-byte form of a surrogate. Text around it survives.
// The InvalidByte literal is split because a b directly after \xFF would be read as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, WideFromUtf8Test,
    testing::Values(WideFromUtf8Case{"Empty", "", u""},
                    WideFromUtf8Case{"BasicPlane", "a\xC3\xA9\xE2\x82\xAC", u"a\u00E9\u20AC"},
                    WideFromUtf8Case{"AstralAsPair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    WideFromUtf8Case{"InvalidByte",
                                     "a\xFF"
                                     "b",
                                     u"a\uFFFDb"},
                    WideFromUtf8Case{"TruncatedSequence", "a\xE2\x82", u"a\uFFFD"},
                    WideFromUtf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD"}),
    NavmarkLoaderTest::CaseName());

// The opposite direction; the input may hold surrogates that form no pair.
struct Utf8FromWideCase {
    const char* pszName;
    std::u16string wstrText;
    std::string strExpected;
};

class Utf8FromWideTest : public testing::TestWithParam<Utf8FromWideCase> {};

TEST_P(Utf8FromWideTest, Converts) {
    EXPECT_EQ(NavmarkText::Utf8FromWide(GetParam().wstrText), GetParam().strExpected);
}

// U+FFFD as UTF-8, three bytes for each code unit that cannot be converted.
const std::string kReplacement = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8FromWideTest,
    testing::Values(Utf8FromWideCase{"Empty", u"", ""},
                    Utf8FromWideCase{"BasicPlane", u"a\u00E9\u20AC", "a\xC3\xA9\xE2\x82\xAC"},
                    Utf8FromWideCase{"Pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
                    Utf8FromWideCase{"LoneHigh", std::u16string{u'a', 0xD83D, u'b'},
                                     "a" + kReplacement + "b"},
                    Utf8FromWideCase{"LoneLow", std::u16string{u'a', 0xDE00}, "a" + kReplacement},
                    Utf8FromWideCase{"HighAtEnd", std::u16string{0xD83D}, kReplacement},
                    Utf8FromWideCase{"ReversedPair", std::u16string{0xDE00, 0xD83D},
                                     kReplacement + kReplacement}),
    NavmarkLoaderTest::CaseName());

} // namespace
