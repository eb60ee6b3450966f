// The loader's fast UTF-8 scans agree with utfcpp's validation on every kind of sequence, at
// every place in a word (the scans take eight bytes at a time).
#include "browser/text/utf8_runs.h"

#include <gtest/gtest.h>
#include <string>
#include <utf8.h>

namespace {

// The bytes are a std::string and not a C string because the Nul row holds a zero byte: built from
// a plain pointer, "a\0b" would end after the a.
struct Utf8Case {
    const char* pszName;
    std::string strBytes;
};

class Utf8RunsTest : public testing::TestWithParam<Utf8Case> {};

// Padding of 0 to 9 bytes moves the sequence through all eight places of a word and on into the
// next. The empty tail ends the string right at the sequence, and the ten-byte tail puts more than
// a full word behind it.
TEST_P(Utf8RunsTest, EndOfWellFormedAgreesWithUtfcppAtEveryOffset) {
    for (std::size_t nPad = 0; nPad <= 9; ++nPad) {
        for (const std::string& strTail : {std::string(), std::string("abcdefghij")}) {
            const std::string str = std::string(nPad, 'x') + GetParam().strBytes + strTail;
            // The iterator found is the start of the first ill-formed sequence, or the end if
            // there is none. For "\xC3" after three bytes of padding this is 3 with either tail,
            // as the a that follows is no trail byte.
            const auto nExpected =
                static_cast<std::size_t>(utf8::find_invalid(str.begin(), str.end()) - str.begin());
            EXPECT_EQ(NavmarkBrowser::EndOfWellFormed(str, 0), nExpected)
                << "padding " << nPad << ", tail " << strTail.size();
            // Well-formed input has its end here and no sequence left to measure; elsewhere a
            // length of 0 marks the ill-formed one.
            if (nExpected < str.size()) {
                EXPECT_EQ(NavmarkBrowser::WellFormedSequenceLength(str, nExpected), 0u);
            }
        }
    }
}

// Some literals are split in two because a hex escape takes in all hex digits that follow:
// "\x80cd" would be read as a single escape.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8RunsTest,
    testing::Values(Utf8Case{"Ascii", "plain text <a href=x>"},
                    Utf8Case{"TwoBytes", "\xC3\xA9t\xC3\xA9"},
                    Utf8Case{"ThreeBytes", "\xE2\x82\xAC\xEF\xBF\xBD"},
                    Utf8Case{"FourBytes", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
                    Utf8Case{"StandIns", "\xF3\xB0\x80\x81\xF3\xB0\x88\x80"},
                    Utf8Case{"StrayTrail", "ab\x80"
                                           "cd"},
                    Utf8Case{"OverlongTwo", "\xC0\xAF"}, Utf8Case{"OverlongThree", "\xE0\x80\xAF"},
                    Utf8Case{"OverlongFour", "\xF0\x8F\xBF\xBF"},
                    Utf8Case{"Surrogate", "\xED\xA0\x80"},
                    Utf8Case{"LastBeforeSurrogates", "\xED\x9F\xBF"},
                    Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80"},
                    Utf8Case{"LeadF5", "\xF5\x80\x80\x80"}, Utf8Case{"CutTwo", "\xC3"},
                    Utf8Case{"CutThree", "\xE2\x82"}, Utf8Case{"CutFour", "\xF0\x9F\x98"},
                    Utf8Case{"LeadThenAscii", "\xE2"
                                              "ab"},
                    Utf8Case{"Nul", std::string("a\0b", 3)}),
    [](const testing::TestParamInfo<Utf8Case>& param) { return param.param.pszName; });

} // namespace
