// The decoders against the Encoding Standard's own data: every label names its encoding, and
// every pointer of every index decodes to its code point through each decoder that reads it.
#include "browser/encoding/encoding_decoder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utf8.h>

namespace {

const std::filesystem::path kDataDir = NAVMARK_STANDARDS_DATA_DIR;

// The file is parsed again on each call. If it cannot be read the parse throws, which fails the
// calling test instead of leaving it with no encodings to check.
nlohmann::json Encodings() {
    std::ifstream file(kDataDir / "whatwg-encodings.json");
    return nlohmann::json::parse(file);
}

// Pointer -> code point, as the index file lists them.
std::map<std::uint32_t, char32_t> ReadIndex(const std::string& strName) {
    std::ifstream file(kDataDir / "whatwg-encoding-indexes" / ("index-" + strName + ".txt"));
    EXPECT_TRUE(file) << strName;
    std::map<std::uint32_t, char32_t> mapIndex;
    std::string strLine;
    while (std::getline(file, strLine)) {
        // Blank lines and the comment lines at the head of an index carry no pointer.
        if (strLine.empty() || strLine[0] == '#') {
            continue;
        }
        std::istringstream line(strLine);
        std::uint32_t nPointer = 0;
        std::string strCodePoint;
        line >> nPointer >> strCodePoint;
        // The pointer is read as decimal and the code point as hexadecimal; stoul with base 16
        // accepts the 0x prefix. The rest of the line is ignored.
        mapIndex[nPointer] = static_cast<char32_t>(std::stoul(strCodePoint, nullptr, 16));
    }
    // An empty map would let the caller's loop pass without comparing anything.
    EXPECT_FALSE(mapIndex.empty()) << strName;
    return mapIndex;
}

// Comparing code points instead of UTF-8 bytes keeps the expectations readable. utf8to32 throws on
// malformed UTF-8, so a decoder that produced it would fail the test here too.
std::u32string Decoded(std::string_view bytes, std::string_view strEncoding) {
    const std::string strUtf8 = NavmarkBrowser::DecodeToUtf8(bytes, strEncoding);
    return utf8::utf8to32(strUtf8);
}

// Each number becomes one byte and only its low eight bits survive, so callers have to stay within
// 0 to 255. Zero bytes are kept.
std::string Bytes(std::initializer_list<std::uint32_t> list) {
    std::string str;
    for (const std::uint32_t n : list) {
        str += static_cast<char>(n);
    }
    return str;
}

TEST(EncodingStandardTest, EveryLabelNamesItsEncoding) {
    int nLabels = 0;
    for (const auto& group : Encodings()) {
        for (const auto& encoding : group["encodings"]) {
            const std::string strName = encoding["name"];
            for (const std::string strLabel : encoding["labels"]) {
                std::string strUpper = strLabel;
                for (char& ch : strUpper) {
                    // The cast to unsigned char is needed because toupper is undefined for
                    // negative values other than EOF.
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                }
                EXPECT_EQ(NavmarkBrowser::EncodingOfLabel(strLabel), strName);
                // Labels match whatever their ASCII case and with white space around them.
                EXPECT_EQ(NavmarkBrowser::EncodingOfLabel(" \t" + strUpper + "\n\f"), strName);
                ++nLabels;
            }
            // Every encoding a label names has a decoder.
            EXPECT_NO_THROW(NavmarkBrowser::DecodeToUtf8("a", strName)) << strName;
        }
    }
    // Guards against a data file whose lists are empty or short, with which the loops above would
    // check next to nothing.
    EXPECT_GT(nLabels, 200);
    // White space is dropped only at the ends, so "utf 8" stays unknown, and the control character
    // in "sjis\x01" is no white space.
    for (const char* pszUnknown :
         {"utf-7", "utf-32", "ibm037", "ucs-2le", "", "utf 8", "sjis\x01"}) {
        EXPECT_FALSE(NavmarkBrowser::EncodingOfLabel(pszUnknown)) << pszUnknown;
    }
}

// How a decoder's bytes spell a pointer of an index.
struct IndexReader {
    // The encoding name given to the decoder. It is apart from the index name because one index
    // can serve several encodings, as jis0208 does for three.
    std::string strEncoding;
    std::function<std::optional<std::string>(std::uint32_t)> fnBytes; // null: not this pointer
};

// Spells each pointer of the index as bytes, decodes them and compares the result with the listed
// code point. Pointers that the encoding cannot spell are skipped and not counted as wrong.
void ExpectEveryPointerDecodes(const std::string& strIndex, const IndexReader& reader) {
    int nWrong = 0;
    for (const auto& [nPointer, cp] : ReadIndex(strIndex)) {
        const auto optBytes = reader.fnBytes(nPointer);
        if (!optBytes) {
            continue;
        }
        std::u32string strExpected(1, cp);
        // These four Big5 pointers stand for a letter with a combining mark, two code points where
        // an index line has room for one. 1133 and 1164 take the macron U+0304, the other two the
        // caron U+030C. Pointer 1133 is 7 * 157 + 34, spelled 0x88 0x62.
        if (reader.strEncoding == "Big5" &&
            (nPointer == 1133 || nPointer == 1135 || nPointer == 1164 || nPointer == 1166)) {
            strExpected += nPointer == 1133 || nPointer == 1164 ? U'\u0304' : U'\u030C';
        }
        const std::u32string strGot = Decoded(*optBytes, reader.strEncoding);
        // nWrong rises only on a mismatch, since && evaluates its right side last. Eight wrong
        // pointers give five detailed failures and then the total of 8 below, so a broken decoder
        // does not flood the log.
        if (strGot != strExpected && ++nWrong <= 5) {
            ADD_FAILURE() << reader.strEncoding << " pointer " << nPointer << " gives "
                          << (strGot.empty() ? 0u : static_cast<unsigned>(strGot[0])) << ", index "
                          << static_cast<unsigned>(cp);
        }
    }
    EXPECT_EQ(nWrong, 0) << reader.strEncoding << " over index-" << strIndex;
}

// A lead byte covers 188 pointers. Leads jump from 0x9F to 0xE0 and trails skip 0x7F: pointer 5828
// is 31 * 188, so it gives 0xE0 0x40, and trail 63 gives 0x80.
std::optional<std::string> ShiftJis(std::uint32_t n) {
    const std::uint32_t nLead = n / 188;
    const std::uint32_t nTrail = n % 188;
    return Bytes({nLead < 0x1F ? nLead + 0x81 : nLead + 0xC1,
                  nTrail < 0x3F ? nTrail + 0x40 : nTrail + 0x41});
}

// Both bytes run from 0xA1 to 0xFE, which makes 94 * 94 = 8836 pointers. Pointer 8835 gives 0xFE
// 0xFE; 8836 would need the lead 0xFF, so it and those after it have no spelling here.
std::optional<std::string> EucJp(std::uint32_t n) {
    return n < 94 * 94 ? std::optional(Bytes({0xA1 + n / 94, 0xA1 + n % 94})) : std::nullopt;
}

// A lead byte covers 190 pointers and the trail skips 0x7F: pointer 253 is 190 + 63 and gives 0x82
// 0x80.
std::optional<std::string> Gbk(std::uint32_t n) {
    const std::uint32_t nTrail = n % 190;
    return Bytes({0x81 + n / 190, nTrail < 0x3F ? nTrail + 0x40 : nTrail + 0x41});
}

TEST(EncodingStandardTest, EveryPointerOfEveryIndexDecodesToItsCodePoint) {
    for (const auto& group : Encodings()) {
        // Only the single-byte encodings share one spelling and can be looped over; each
        // multi-byte one is spelled by its own function below.
        if (group["heading"] != "Legacy single-byte encodings") {
            continue;
        }
        for (const auto& encoding : group["encodings"]) {
            const std::string strName = encoding["name"];
            // ISO-8859-8-I has no index file of its own and reads that of ISO-8859-8. The file
            // names are in lower case.
            std::string strIndex = strName == "ISO-8859-8-I" ? "iso-8859-8" : strName;
            for (char& ch : strIndex) {
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
            // The index covers the upper half of the byte range only, so pointer 0 is byte 0x80
            // and pointer 127 is 0xFF.
            ExpectEveryPointerDecodes(strIndex, {strName, [](std::uint32_t n) {
                                                     return std::optional(Bytes({0x80 + n}));
                                                 }});
        }
    }
    ExpectEveryPointerDecodes("jis0208", {"Shift_JIS", ShiftJis});
    ExpectEveryPointerDecodes("jis0208", {"EUC-JP", EucJp});
    ExpectEveryPointerDecodes(
        "jis0208",
        {"ISO-2022-JP", [](std::uint32_t n) {
             // EucJp serves only as the range check. The bytes are seven-bit ones from 0x21,
             // between the escape into the two-byte set and the one back to ASCII; pointer 94
             // gives 0x22 0x21. The escapes themselves yield no code point.
             return EucJp(n)
                        ? std::optional("\x1B$B" + Bytes({0x21 + n / 94, 0x21 + n % 94}) + "\x1B(B")
                        : std::nullopt;
         }});
    ExpectEveryPointerDecodes("jis0212", {"EUC-JP", [](std::uint32_t n) {
                                              const auto optBytes = EucJp(n);
                                              // The prefix 0x8F makes the EUC-JP decoder look the
                                              // next two bytes up in jis0212 instead of jis0208.
                                              return optBytes ? std::optional("\x8F" + *optBytes)
                                                              : std::nullopt;
                                          }});
    ExpectEveryPointerDecodes("euc-kr",
                              {"EUC-KR", [](std::uint32_t n) {
                                   // Trails run from 0x41 to 0xFE without a gap, so no correction
                                   // is needed as in the other encodings.
                                   return std::optional(Bytes({0x81 + n / 190, 0x41 + n % 190}));
                               }});
    ExpectEveryPointerDecodes("gb18030", {"gb18030", Gbk});
    ExpectEveryPointerDecodes("gb18030", {"GBK", Gbk});
    // This index lists only the pointer at which each range starts, so the starts are checked and
    // not the pointers between them. Pointer 189000 gives 0x90 0x30 0x81 0x30, since 189000 /
    // 12600 is 15 and the other digits are zero.
    ExpectEveryPointerDecodes(
        "gb18030-ranges", {"gb18030", [](std::uint32_t n) {
                               return std::optional(Bytes({0x81 + n / 12600, 0x30 + n / 1260 % 10,
                                                           0x81 + n / 10 % 126, 0x30 + n % 10}));
                           }});
    ExpectEveryPointerDecodes(
        "big5", {"Big5", [](std::uint32_t n) {
                     // A lead byte covers 157 pointers, and trails jump from 0x7E to 0xA1: trail
                     // 62 gives 0x7E and trail 63 gives 0xA1.
                     const std::uint32_t nTrail = n % 157;
                     return std::optional(
                         Bytes({0x81 + n / 157, nTrail < 0x3F ? nTrail + 0x40 : nTrail + 0x62}));
                 }});
}

struct DecoderCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* pszName;
    const char* pszEncoding;
    // A std::string, as input may hold zero bytes; such cases pass the length, because a plain
    // literal would end at the first zero.
    std::string strBytes;
    std::u32string strExpected;
};

class DecoderTest : public testing::TestWithParam<DecoderCase> {};

TEST_P(DecoderTest, DecodesAsTheStandardSays) {
    EXPECT_EQ(Decoded(GetParam().strBytes, GetParam().pszEncoding), GetParam().strExpected);
}

// Mostly malformed input, where it matters how many bytes one error takes. In "\x81\x30\x81" "a"
// only the first byte becomes U+FFFD; 0x30 is read again as a digit, and 0x81 0x61 as pointer 33.
// Literals are split before a letter such as "a", which a \x escape would otherwise take as a
// further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Errors, DecoderTest,
    testing::Values(
        DecoderCase{"Utf8TruncatedSequences", "UTF-8",
                    "\xE0\x80"
                    "a\xF0\x9F\x98",
                    U"\uFFFD\uFFFDa\uFFFD"},
        DecoderCase{"Utf8Surrogate", "UTF-8", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        DecoderCase{"Utf16LoneSurrogates", "UTF-16LE",
                    std::string("\x00\xD8"
                                "a\x00\x00\xDC",
                                6),
                    U"\uFFFD"
                    "a\uFFFD"},
        DecoderCase{"Utf16Pair", "UTF-16BE", std::string("\xD8\x3D\xDE\x00", 4), U"\U0001F600"},
        DecoderCase{"Utf16OddByte", "UTF-16LE", "a", U"\uFFFD"},
        DecoderCase{"ShiftJisAsciiTrailIsKept", "Shift_JIS", "\x81 \x80\xA0\xFD",
                    U"\uFFFD \u0080\uFFFD\uFFFD"},
        DecoderCase{"ShiftJisUserDefinedArea", "Shift_JIS", "\xF0\x40", U"\uE000"},
        DecoderCase{"ShiftJisEndsInLead", "Shift_JIS", "a\x81", U"a\uFFFD"},
        DecoderCase{"EucKrInvalidLead", "EUC-KR",
                    "\xFF\xC9"
                    "a",
                    U"\uFFFD\uFFFDa"},
        DecoderCase{"Gb18030Euro", "gb18030", "\x80\xFF", U"\u20AC\uFFFD"},
        DecoderCase{"Gb18030BadFourthByteKeepsTheRest", "gb18030",
                    "\x81\x30\x81"
                    "a",
                    U"\uFFFD\u0030\u4E64"},
        DecoderCase{"Gb18030OutOfRanges", "gb18030", "\x84\x31\xA5\x30", U"\uFFFD"},
        DecoderCase{"Gb18030AstralPlane", "gb18030", "\x90\x30\x81\x30", U"\U00010000"},
        DecoderCase{"Big5AsciiTrailIsKept", "Big5", "\xA4 ", U"\uFFFD "},
        DecoderCase{"EucJpKatakana", "EUC-JP",
                    "\x8E\xB1\x8E"
                    "a",
                    U"\uFF71\uFFFDa"},
        DecoderCase{"Iso2022JpBadEscapeKeepsItsBytes", "ISO-2022-JP", "\x1B(Za", U"\uFFFD(Za"},
        DecoderCase{"Iso2022JpTwoEscapesInARow", "ISO-2022-JP", "\x1B(J\x1B(Ba", U"\uFFFDa"},
        DecoderCase{"Iso2022JpEndsInEscape", "ISO-2022-JP", "a\x1B$", U"a\uFFFD$"},
        DecoderCase{"Iso2022JpShiftOutIsAnError", "ISO-2022-JP", "\x0E", U"\uFFFD"},
        DecoderCase{"XUserDefined", "x-user-defined", "a\x80\xFF", U"a\uF780\uF7FF"},
        DecoderCase{"Replacement", "replacement", "anything", U"\uFFFD"},
        DecoderCase{"ReplacementOfNothing", "replacement", "", U""},
        DecoderCase{"SingleByteUnmapped", "windows-874", "\xDB", U"\uFFFD"}),
    [](const testing::TestParamInfo<DecoderCase>& testInfo) { return testInfo.param.pszName; });

// The decoder takes encoding names and throws on one it does not know, while EncodingOfLabel
// answers an unknown label with an empty result.
TEST(DecoderTest, UnknownNameIsRefused) {
    EXPECT_THROW(NavmarkBrowser::DecodeToUtf8("a", "utf-7"), std::invalid_argument);
}

} // namespace
