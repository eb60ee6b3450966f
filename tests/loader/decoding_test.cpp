// Character encodings: a byte-order mark or a meta charset decides, else windows-1252.
#include "browser/html/html_decoding.h"
#include "loader_test_support.h"

#include <gtest/gtest.h>

namespace {

using NavmarkLoaderTest::LoadPage;
using NavmarkLoaderTest::Text;

// One row of the table: a page as raw bytes, the encoding name the loader must report, and the
// text of the page's one link after conversion. The bytes are a std::string because UTF-16 rows
// contain NUL bytes, at which a plain C string would end.
struct EncodingCase {
    const char* pszName;
    std::string strBytes;
    const char* pszEncoding;
    const char* pszLinkText; // UTF-8
};

// Writes the byte-order mark and then each code unit as two bytes in the chosen order. U+20AC has
// low byte AC and high byte 20, so it is appended as AC 20 in little-endian order and as 20 AC in
// big-endian order.
std::string Utf16(const std::u16string& wstr, bool bLittleEndian) {
    std::string strBytes = bLittleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t ch : wstr) {
        const auto nLow = static_cast<char>(ch & 0xFF);
        const auto nHigh = static_cast<char>(ch >> 8);
        strBytes += bLittleEndian ? nLow : nHigh;
        strBytes += bLittleEndian ? nHigh : nLow;
    }
    return strBytes;
}

class EncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, DecidesAndConverts) {
    const auto site = LoadPage(GetParam().strBytes);
    const auto& document = site.vecDocuments.at(0);
    EXPECT_EQ(document.strEncoding, GetParam().pszEncoding);
    // Stops the test here if the link is missing, since the next line reads element 0.
    ASSERT_EQ(document.pDocument->links.vecItems.size(), 1u);
    EXPECT_EQ(Text(document.pDocument->links.vecItems[0]->optInnerText), GetParam().pszLinkText);
}

// Rows without a byte-order mark and without a usable meta rest on the windows-1252 default, where
// byte 80 is the euro sign. In MetaAfterFirstKilobyteIgnored the comment takes 4 + 1100 + 3 bytes,
// so the meta starts at offset 1107, beyond the first 1024 bytes. The link's C3 A9 is then read as
// two characters, U+00C3 and U+00A9, which are C3 83 C2 A9 in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Rules, EncodingTest,
    testing::Values(
        EncodingCase{"Utf8Bom", "\xEF\xBB\xBF<a href=x>caf\xC3\xA9</a>", "UTF-8", "caf\xC3\xA9"},
        EncodingCase{"Utf8BomBeatsMeta",
                     "\xEF\xBB\xBF<meta charset=windows-1252><a href=x>\xC3\xA9</a>", "UTF-8",
                     "\xC3\xA9"},
        EncodingCase{"Utf16LittleEndianBom", Utf16(u"<a href=x>\u20AC\u00E9</a>", true), "UTF-16LE",
                     "\xE2\x82\xAC\xC3\xA9"},
        EncodingCase{"Utf16BigEndianBom", Utf16(u"<a href=x>\u20AC</a>", false), "UTF-16BE",
                     "\xE2\x82\xAC"},
        EncodingCase{"MetaCharsetUtf8", "<meta charset=\"utf-8\"><a href=x>\xC3\xA9</a>", "UTF-8",
                     "\xC3\xA9"},
        EncodingCase{"MetaHttpEquiv",
                     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-2\">"
                     "<a href=x>\xB1</a>",
                     "iso-8859-2", "\xC4\x85"},
        EncodingCase{"MetaLatin1MeansWindows1252", "<meta charset=latin1><a href=x>\x80</a>",
                     "windows-1252", "\xE2\x82\xAC"},
        EncodingCase{"MetaUtf16MeansUtf8", "<meta charset=utf-16><a href=x>\xC3\xA9</a>", "UTF-8",
                     "\xC3\xA9"},
        EncodingCase{"DefaultWindows1252", "<a href=x>\xE9\x80</a>", "windows-1252",
                     "\xC3\xA9\xE2\x82\xAC"},
        EncodingCase{"MetaAfterFirstKilobyteIgnored",
                     "<!--" + std::string(1100, '-') +
                         "--><meta charset=utf-8><a href=x>\xC3\xA9</a>",
                     "windows-1252", "\xC3\x83\xC2\xA9"},
        EncodingCase{"InvalidUtf8Replaced", "<meta charset=utf-8><a href=x>a\xFF</a>", "UTF-8",
                     "a\xEF\xBF\xBD"}),
    NavmarkLoaderTest::CaseName());

// A charset name the loader does not know leaves the default in force, so E9 still reads as
// U+00E9, and the one warning must quote the name.
TEST(EncodingTest, UnknownMetaCharsetReadsAsWindows1252WithWarning) {
    const auto site = LoadPage("<meta charset=x-no-such-thing><a href=x>\xE9</a>");
    EXPECT_EQ(site.vecDocuments.at(0).strEncoding, "windows-1252");
    EXPECT_EQ(Text(site.vecDocuments[0].pDocument->links.vecItems.at(0)->optInnerText), "\xC3\xA9");
    ASSERT_EQ(site.vecWarnings.size(), 1u);
    EXPECT_NE(site.vecWarnings[0].find("x-no-such-thing"), std::string::npos);
}

// Bytes 81 and 9D have no character in windows-1252. They become U+0081 and U+009D, two bytes each
// in UTF-8, and not U+FFFD, so no byte value is lost.
TEST(EncodingTest, UnassignedWindows1252ByteBecomesTheControlOfTheSameNumber) {
    const auto decoded = NavmarkBrowser::DecodeHtml("<p>a\x81\x9D");
    EXPECT_EQ(decoded.strEncoding, "windows-1252");
    EXPECT_EQ(decoded.strUtf8, "<p>a\xC2\x81\xC2\x9D");
}

// Line ends, tabs, form feeds and an escape byte still count as text, while a NUL makes a page
// binary unless a UTF-16 byte-order mark explains it. The lengths 8 and 6 are passed explicitly
// because a string built from the bare literal would end at its first NUL.
TEST(EncodingTest, BinarySniffing) {
    EXPECT_FALSE(NavmarkBrowser::LooksBinary("<p>text\r\n\t\f</p>\x1B"));
    EXPECT_TRUE(NavmarkBrowser::LooksBinary(std::string("\x89PNG\r\n\x1A\n", 8)));
    EXPECT_TRUE(NavmarkBrowser::LooksBinary(std::string("<p>\0</p>", 8)));
    EXPECT_FALSE(NavmarkBrowser::LooksBinary(std::string("\xFF\xFE<\0p\0", 6)));
}

} // namespace
