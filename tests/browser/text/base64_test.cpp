// Base64 as the browser sends its captures: every padding and every byte value decodes, and text
// that is not base64 is refused instead of decoding to something.
#include "browser/text/base64.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using NavmarkBrowser::DecodeBase64;

// An empty optExpected means the text must be refused, whereas an empty string inside it means
// that decoding succeeds with no bytes.
struct Base64Case {
    const char* pszName;
    std::string strText;
    std::optional<std::string> optExpected;
};

class Base64Test : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64Test, Decodes) {
    // Optionals compare whether they hold a value before comparing contents, so a refusal can't
    // pass for an empty result.
    EXPECT_EQ(DecodeBase64(GetParam().strText), GetParam().optExpected);
}

// "TQ==" carries the values 19 and 16, in bits 010011 010000: the first eight are 0x4D, "M", and
// the four left over are zero. "+/8A" gives 62, 63, 60 and 0, which regroup to FB FF 00. The
// explicit lengths 3 and 4 keep the zero bytes that a plain literal would end at.
INSTANTIATE_TEST_SUITE_P(
    Texts, Base64Test,
    testing::Values(Base64Case{"Empty", "", std::string()},
                    Base64Case{"OneByteTwoPads", "TQ==", std::string("M")},
                    Base64Case{"TwoBytesOnePad", "TWE=", std::string("Ma")},
                    Base64Case{"ThreeBytes", "TWFu", std::string("Man")},
                    Base64Case{"SeveralGroups", "aGVsbG8gd29ybGQ=", std::string("hello world")},
                    Base64Case{"HighBytesAndBothExtraCharacters", "+/8A",
                               std::string("\xFB\xFF\x00", 3)},
                    Base64Case{"LengthNotAMultipleOfFour", "TWF", std::nullopt},
                    Base64Case{"OutsideTheAlphabet", "TW-u", std::nullopt},
                    Base64Case{"WhiteSpace", "TW u", std::nullopt},
                    Base64Case{"PaddingInTheMiddle", "TQ==TWFu", std::nullopt},
                    Base64Case{"ThreePads", "T===", std::nullopt},
                    Base64Case{"OnlyPadding", "====", std::nullopt},
                    Base64Case{"NulInside", std::string("TW\0u", 4), std::nullopt}),
    [](const testing::TestParamInfo<Base64Case>& caseInfo) { return caseInfo.param.pszName; });

} // namespace
