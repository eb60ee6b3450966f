// The word-at-a-time tests and conversions that the text loops use: each agrees with a test of
// every byte or code unit on its own, wherever in the block the byte that matters stands, and
// the conversions built on them agree with a character-by-character reference across block
// boundaries.
#include "browser/text/char_blocks.h"
#include "browser/text/utf_text.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace NavmarkBrowser::CharBlocks;

// Bytes chosen at the edges of what the tests tell apart.
constexpr std::array<unsigned char, 14> kEdgeBytes{0x00, 0x01, 0x1F, 0x20, 0x21, 0x5B, 0x5C,
                                                   0x5D, 0x7E, 0x7F, 0x80, 0xC2, 0xFE, 0xFF};

class ByteAtEveryPlaceTest : public testing::TestWithParam<std::size_t> {};

TEST_P(ByteAtEveryPlaceTest, BlockTestsAgreeWithEachByte) {
    for (const unsigned char chFill :
         {static_cast<unsigned char>('a'), static_cast<unsigned char>(0x20),
          static_cast<unsigned char>(0x7E)}) {
        for (const unsigned char ch : kEdgeBytes) {
            std::array<char, kBytes> arrBytes{};
            arrBytes.fill(static_cast<char>(chFill));
            arrBytes[GetParam()] = static_cast<char>(ch);
            const std::uint64_t nWord = Load(arrBytes.data());
            bool bAscii = true;
            bool bBelow20 = false;
            bool bHas7F = false;
            bool bHasBackslash = false;
            for (const char chAt : arrBytes) {
                const auto n = static_cast<unsigned char>(chAt);
                bAscii = bAscii && n < 0x80;
                bBelow20 = bBelow20 || n < 0x20;
                bHas7F = bHas7F || n == 0x7F;
                bHasBackslash = bHasBackslash || n == '\\';
            }
            SCOPED_TRACE(testing::Message()
                         << "byte " << static_cast<int>(ch) << " in " << static_cast<int>(chFill));
            EXPECT_EQ(AllAscii(arrBytes.data()), bAscii);
            if (bAscii) { // the callers ask these of ASCII blocks only
                EXPECT_EQ(HasByteBelow(nWord, 0x20), bBelow20);
            }
            EXPECT_EQ(HasByte(nWord, 0x7F), bHas7F);
            EXPECT_EQ(HasByte(nWord, '\\'), bHasBackslash);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, ByteAtEveryPlaceTest, testing::Range<std::size_t>(0, kBytes));

class UnitAtEveryPlaceTest : public testing::TestWithParam<std::size_t> {};

TEST_P(UnitAtEveryPlaceTest, BlockTestsAgreeWithEachUnit) {
    for (const char16_t ch : {u'\0', u'a', u'\x7F', u'\x80', u'\xFF', u'\u0100', u'\u017F',
                              u'\u20AC', u'\xD800', u'\xFFFF'}) {
        std::array<char16_t, kWideUnits> arrUnits{u'a', u'b', u'c', u'd'};
        arrUnits[GetParam()] = ch;
        EXPECT_EQ(AllWideAscii(arrUnits.data()), ch < 0x80) << static_cast<int>(ch);
        EXPECT_EQ(AllWideBelow0100(arrUnits.data()), ch < 0x100) << static_cast<int>(ch);
    }
}

TEST_P(UnitAtEveryPlaceTest, WidenAndNarrowKeepEachCharacterInItsPlace) {
    std::array<unsigned char, kWideUnits> arrBytes{'w', 'x', 'y', 'z'};
    arrBytes[GetParam()] = 0xE9;
    std::array<char16_t, kWideUnits> arrUnits{};
    Widen4(arrBytes.data(), arrUnits.data());
    for (std::size_t k = 0; k < kWideUnits; ++k) {
        EXPECT_EQ(arrUnits[k], static_cast<char16_t>(arrBytes[k]));
    }
    std::array<unsigned char, kWideUnits> arrBack{};
    Narrow4(arrUnits.data(), arrBack.data());
    EXPECT_EQ(arrBack, arrBytes);
}

INSTANTIATE_TEST_SUITE_P(Places, UnitAtEveryPlaceTest, testing::Range<std::size_t>(0, kWideUnits));

// A character beyond ASCII at every place of a text of twenty: the ASCII start is converted a
// block at a time, the rest one by one.
class ConversionAcrossBlocksTest : public testing::TestWithParam<std::size_t> {};

TEST_P(ConversionAcrossBlocksTest, RoundTripsWhereverTheFirstWideCharacterStands) {
    std::string strUtf8;
    WideString wstrExpected;
    for (std::size_t i = 0; i < 20; ++i) {
        if (i == GetParam()) {
            strUtf8 += "\xC3\xA9";
            wstrExpected += OLESTR('\u00E9');
        } else {
            strUtf8 += static_cast<char>('a' + i);
            wstrExpected += static_cast<OLECHAR>('a' + i);
        }
    }
    EXPECT_EQ(NavmarkText::WideFromUtf8(strUtf8), wstrExpected);
    EXPECT_EQ(NavmarkText::Utf8FromWide(wstrExpected), strUtf8);
}

INSTANTIATE_TEST_SUITE_P(Places, ConversionAcrossBlocksTest, testing::Range<std::size_t>(0, 21));

} // namespace
