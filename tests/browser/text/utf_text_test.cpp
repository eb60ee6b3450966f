// The UTF-8 <-> UTF-16 conversions the loader, the Chromium-backed browser and the scanner
// share: text round-trips, and what cannot be converted becomes U+FFFD instead of failing.
#include "browser/text/utf_text.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

// The bytes come from plain literals, so a zero byte would end the text of a case early.
struct WideFromUtf8Case {
    const char* pszName;
    std::string strUtf8;
    WideString wstrExpected;
};

class WideFromUtf8Test : public testing::TestWithParam<WideFromUtf8Case> {};

TEST_P(WideFromUtf8Test, Converts) {
    EXPECT_EQ(NavmarkText::WideFromUtf8(GetParam().strUtf8), GetParam().wstrExpected);
}

// One U+FFFD stands for a whole broken sequence, not for each of its bytes: the cut-off E2 82
// gives one, and so does ED A0 80, which would decode to the surrogate U+D800. "a\xFF" and "b" are
// separate literals because a hex escape takes in every hex digit that follows, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Texts, WideFromUtf8Test,
    testing::Values(WideFromUtf8Case{"Empty", "", OLESTR("")},
                    WideFromUtf8Case{"BasicPlane", "a\xC3\xA9\xE2\x82\xAC",
                                     OLESTR("a\u00E9\u20AC")},
                    WideFromUtf8Case{"AstralAsPair", "\xF0\x9F\x98\x80", OLESTR("\U0001F600")},
                    WideFromUtf8Case{"InvalidByte",
                                     "a\xFF"
                                     "b",
                                     OLESTR("a\uFFFDb")},
                    WideFromUtf8Case{"TruncatedSequence", "a\xE2\x82", OLESTR("a\uFFFD")},
                    WideFromUtf8Case{"EncodedSurrogate", "\xED\xA0\x80", OLESTR("\uFFFD")}),
    NavmarkTestSupport::CaseName());

struct Utf8FromWideCase {
    const char* pszName;
    WideString wstrText;
    std::string strExpected;
};

class Utf8FromWideTest : public testing::TestWithParam<Utf8FromWideCase> {};

TEST_P(Utf8FromWideTest, Converts) {
    EXPECT_EQ(NavmarkText::Utf8FromWide(GetParam().wstrText), GetParam().strExpected);
}

// U+FFFD in UTF-8. It is a std::string so that the cases can join it to literals with +.
const std::string kReplacement = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8FromWideTest,
    testing::Values(
        Utf8FromWideCase{"Empty", OLESTR(""), ""},
        Utf8FromWideCase{"BasicPlane", OLESTR("a\u00E9\u20AC"), "a\xC3\xA9\xE2\x82\xAC"},
        Utf8FromWideCase{"Pair", OLESTR("\U0001F600"), "\xF0\x9F\x98\x80"},
        Utf8FromWideCase{"LoneHigh", WideString{OLESTR('a'), 0xD83D, OLESTR('b')},
                         "a" + kReplacement + "b"},
        Utf8FromWideCase{"LoneLow", WideString{OLESTR('a'), 0xDE00}, "a" + kReplacement},
        Utf8FromWideCase{"HighAtEnd", WideString{0xD83D}, kReplacement},
        Utf8FromWideCase{"ReversedPair", WideString{0xDE00, 0xD83D}, kReplacement + kReplacement}),
    NavmarkTestSupport::CaseName());

} // namespace
