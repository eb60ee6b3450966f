// Character encodings as browsers decide them: a byte-order mark, then the declaration the
// prescan finds, then detection, then windows-1252; and what a browser shows of each file type.
#include "browser/encoding/encoding_prescan.h"
#include "browser/encoding/html_decoding.h"
#include "browser/html/file_type.h"
#include "loader_test_support.h"

#include <gtest/gtest.h>

namespace {

using NavmarkLoaderTest::LoadPage;
using NavmarkLoaderTest::MemoryFiles;
using NavmarkLoaderTest::Text;

// One row of the encoding table: a page's bytes, and the encoding, rule and link text expected of
// them. The second parameterised test reads just the bytes.
struct EncodingCase {
    const char* pszName;
    // A std::string and not a pointer, because a UTF-16 page holds a zero byte beside each ASCII
    // character and a C string would end at the first one.
    std::string strBytes;
    const char* pszEncoding;
    // Names the step that settled the encoding (bom, meta, xml, detected or default), so the right
    // encoding reached by the wrong step still fails.
    const char* pszRule;
    const char* pszLinkText; // UTF-8; null: the page shows no link
};

// Serialises code units as a UTF-16 file holds them, two bytes to a unit. A character beyond
// U+FFFF would go out as its two surrogates. Rows about pages without a byte-order mark pass false
// for bBom.
std::string Utf16(const std::u16string& wstr, bool bLittleEndian, bool bBom = true) {
    std::string strBytes;
    if (bBom) {
        strBytes = bLittleEndian ? "\xFF\xFE" : "\xFE\xFF";
    }
    for (const char16_t ch : wstr) {
        const auto nLow = static_cast<char>(ch & 0xFF);
        const auto nHigh = static_cast<char>(ch >> 8);
        // The unit was split by value, so the machine's own byte order plays no part: U+20AC goes
        // out as AC 20 in little-endian and as 20 AC in big-endian.
        strBytes += bLittleEndian ? nLow : nHigh;
        strBytes += bLittleEndian ? nHigh : nLow;
    }
    return strBytes;
}

// Puts the bytes to decode inside a link, so that the loaded document gives them back as the
// link's text. The body must leave the decoder ready to read the closing tag: a lead byte at its
// end could take the '<' with it. The ISO-2022-JP row may end in JIS X 0201 Roman because that set
// reads the tag's characters as ASCII does.
std::string Meta(const std::string& strLabel, const std::string& strBody) {
    return "<meta charset=\"" + strLabel + "\"><a href=x>" + strBody + "</a>";
}

// Each row runs through both TEST_P bodies below. The plain TEST of the same suite name further
// down has no parameter, so GetParam cannot be used there.
class EncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, DecidesAndConverts) {
    const auto site = LoadPage(GetParam().strBytes);
    // A reference into site, which must therefore stay a named variable to the end of the test.
    // at() throws if no document was loaded.
    const auto& document = site.vecDocuments.at(0);
    EXPECT_EQ(document.strEncoding, GetParam().pszEncoding);
    EXPECT_EQ(document.strEncodingRule, GetParam().pszRule);
    const auto& links = document.pDocument->links.vecItems;
    // Rows without link text expect that no link came out of the bytes, and the return keeps
    // links[0] from being read. In the UTF-7 row, +ADw- stays as five plain characters instead of
    // becoming '<'.
    if (GetParam().pszLinkText == nullptr) {
        EXPECT_TRUE(links.empty());
        return;
    }
    ASSERT_EQ(links.size(), 1u);
    // Expected text is UTF-8 whatever the page's encoding: byte C1 of the KOI8-R page and byte E0
    // of the windows-1251 page both have to come back as D0 B0.
    EXPECT_EQ(Text(links[0]->optInnerText), GetParam().pszLinkText);
}

// Decoding bytes handed over (as the loader does, which keeps well-formed UTF-8 as it is)
// gives what decoding a view of them gives.
TEST_P(EncodingTest, TakingTheBytesDecodesAsAView) {
    const std::string& strBytes = GetParam().strBytes;
    const NavmarkBrowser::DecodedHtml expected = NavmarkBrowser::DecodeHtml(strBytes);
    const NavmarkBrowser::DecodedHtml taken = NavmarkBrowser::DecodeHtmlBytes(strBytes);
    EXPECT_EQ(taken.strUtf8, expected.strUtf8);
    EXPECT_EQ(taken.strEncoding, expected.strEncoding);
    EXPECT_EQ(taken.strRule, expected.strRule);
    // The rule and the ignored label are compared beside the text, as a shortcut for well-formed
    // UTF-8 could return the right text and still lose how it was decided.
    EXPECT_EQ(taken.strIgnoredLabel, expected.strIgnoredLabel);
}

// Bytes are picked so that a wrong decision shows in the text: for latin1, byte 80 must become the
// euro sign, E2 82 AC, where ISO-8859-1 taken literally would give a control character. The 1100
// filler characters push a declaration past the first 1024 bytes. In the head, after 4 + 1100 + 3
// bytes of comment, it still counts; in the body or a script it does not, and E9 is read as
// windows-1252. A hex escape swallows the hex digits after it, hence \x65 for the e that follows
// \xA9.
INSTANTIATE_TEST_SUITE_P(
    Rules, EncodingTest,
    testing::Values(
        EncodingCase{"Utf8Bom", "\xEF\xBB\xBF<a href=x>caf\xC3\xA9</a>", "UTF-8", "bom",
                     "caf\xC3\xA9"},
        EncodingCase{"Utf8BomBeatsMeta",
                     "\xEF\xBB\xBF<meta charset=windows-1252><a href=x>\xC3\xA9</a>", "UTF-8",
                     "bom", "\xC3\xA9"},
        EncodingCase{"Utf16LittleEndianBom", Utf16(u"<a href=x>\u20AC\u00E9</a>", true), "UTF-16LE",
                     "bom", "\xE2\x82\xAC\xC3\xA9"},
        EncodingCase{"Utf16BigEndianBom", Utf16(u"<a href=x>\u20AC</a>", false), "UTF-16BE", "bom",
                     "\xE2\x82\xAC"},
        EncodingCase{"MetaCharsetUtf8", "<meta charset=\"utf-8\"><a href=x>\xC3\xA9</a>", "UTF-8",
                     "meta", "\xC3\xA9"},
        EncodingCase{"MetaHttpEquiv",
                     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-2\">"
                     "<a href=x>\xB1</a>",
                     "ISO-8859-2", "meta", "\xC4\x85"},
        EncodingCase{"ContentWithoutHttpEquivIgnored",
                     "<meta content=\"text/html; charset=utf-8\"><a href=x>\xE9</a>",
                     "windows-1252", "default", "\xC3\xA9"},
        EncodingCase{"MetaLatin1MeansWindows1252", "<meta charset=latin1><a href=x>\x80</a>",
                     "windows-1252", "meta", "\xE2\x82\xAC"},
        EncodingCase{"MetaUtf16MeansUtf8", "<meta charset=utf-16><a href=x>\xC3\xA9</a>", "UTF-8",
                     "meta", "\xC3\xA9"},
        EncodingCase{"MetaInCommentIgnored",
                     "<!-- <meta charset=utf-8> --><meta charset=iso-8859-5><a href=x>\xD0</a>",
                     "ISO-8859-5", "meta", "\xD0\xB0"},
        EncodingCase{"MetaInAttributeValueIgnored",
                     "<p title='<meta charset=utf-8>'><meta charset=koi8-r><a href=x>\xC1</a>",
                     "KOI8-R", "meta", "\xD0\xB0"},
        EncodingCase{"UnknownLabelSkippedForTheNextMeta",
                     "<meta charset=utf-7><meta charset=windows-1251><a href=x>\xE0</a>",
                     "windows-1251", "meta", "\xD0\xB0"},
        EncodingCase{"DefaultWindows1252", "<a href=x>\x80 abc</a>", "windows-1252", "default",
                     "\xE2\x82\xAC abc"},
        EncodingCase{"MetaLaterInTheHead",
                     "<!--" + std::string(1100, '-') +
                         "--><title>t</title><meta charset=koi8-r><a href=x>\xD0\xD2\xC9</a>",
                     "KOI8-R", "meta", "\xD0\xBF\xD1\x80\xD0\xB8"},
        EncodingCase{"MetaAfterFirstKilobyteOutsideTheHeadIgnored",
                     "<body>" + std::string(1100, 'x') + "<meta charset=koi8-r><a href=x>\xE9</a>",
                     "windows-1252", "default", "\xC3\xA9"},
        EncodingCase{"MetaAfterFirstKilobyteInAScriptIgnored",
                     "<script>" + std::string(1100, 'x') +
                         "'<meta charset=koi8-r>'</script><a href=x>\xE9</a>",
                     "windows-1252", "default", "\xC3\xA9"},
        EncodingCase{"Utf16XmlDeclaration",
                     Utf16(u"<?xml version=\"1.0\"?><a href=x>\u20AC</a>", true, false), "UTF-16LE",
                     "xml", "\xE2\x82\xAC"},
        EncodingCase{"InvalidUtf8Replaced", "<meta charset=utf-8><a href=x>a\xFF</a>", "UTF-8",
                     "meta", "a\xEF\xBF\xBD"},
        // The issue's probes: labels through the browsers' table, each decoded as they decode.
        EncodingCase{"ShiftJisWithWindowsCharacters", Meta("shift_jis", "\x87\x40\x81\x60"),
                     "Shift_JIS", "meta", "\xE2\x91\xA0\xEF\xBD\x9E"},
        EncodingCase{"XSjis", Meta("x-sjis", "\x82\xA0"), "Shift_JIS", "meta", "\xE3\x81\x82"},
        EncodingCase{"Gb2312WithGbkCharacters", Meta("gb2312", "\x81\x40\x80"), "GBK", "meta",
                     "\xE4\xB8\x82\xE2\x82\xAC"},
        EncodingCase{"Gb231280", Meta("gb_2312-80", "\xB0\xA1"), "GBK", "meta", "\xE5\x95\x8A"},
        EncodingCase{"Gb18030FourBytes", Meta("gb18030", "\x81\x30\x84\x36"), "gb18030", "meta",
                     "\xC2\xA5"},
        EncodingCase{"EucKrWithUhcHangul", Meta("euc-kr", "\x81\x41"), "EUC-KR", "meta",
                     "\xEA\xB0\x82"},
        EncodingCase{"KsC56011987", Meta("ks_c_5601-1987", "\xB0\xA1"), "EUC-KR", "meta",
                     "\xEA\xB0\x80"},
        EncodingCase{"Iso88599IsWindows1254", Meta("iso-8859-9", "\x80\xFD"), "windows-1254",
                     "meta", "\xE2\x82\xAC\xC4\xB1"},
        EncodingCase{"Iso885911IsWindows874", Meta("iso-8859-11", "\x85\xA1"), "windows-874",
                     "meta", "\xE2\x80\xA6\xE0\xB8\x81"},
        EncodingCase{"Tis620IsWindows874", Meta("tis-620", "\x96"), "windows-874", "meta",
                     "\xE2\x80\x93"},
        EncodingCase{"XCp1251", Meta("x-cp1251", "\xC0"), "windows-1251", "meta", "\xD0\x90"},
        EncodingCase{"Iso88598I", Meta("iso-8859-8-i", "\xE0"), "ISO-8859-8-I", "meta", "\xD7\x90"},
        EncodingCase{"XMacCyrillic", Meta("x-mac-cyrillic", "\x80\xFF"), "x-mac-cyrillic", "meta",
                     "\xD0\x90\xE2\x82\xAC"},
        EncodingCase{"Big5Hkscs", Meta("big5-hkscs", "\xA4\x40\x88\x62"), "Big5", "meta",
                     "\xE4\xB8\x80\xC3\x8A\xCC\x84"},
        EncodingCase{"EucJpThreeBytes", Meta("euc-jp", "\x8F\xB0\xA1\xA4\xA2"), "EUC-JP", "meta",
                     "\xE4\xB8\x82\xE3\x81\x82"},
        EncodingCase{"Iso2022Jp", Meta("iso-2022-jp", "\x1B$B$\"\x1B(B!\x1B(I1\x1B(J\\"),
                     "ISO-2022-JP", "meta", "\xE3\x81\x82!\xEF\xBD\xB1\xC2\xA5"},
        EncodingCase{"XUserDefinedMeansWindows1252", Meta("x-user-defined", "\x80"), "windows-1252",
                     "meta", "\xE2\x82\xAC"},
        EncodingCase{"HzIsTheReplacementEncoding", Meta("hz-gb-2312", "x"), "replacement", "meta",
                     nullptr},
        EncodingCase{"Utf7NeverReachesADecoder", "<meta charset=utf-7>+ADw-a href=x+AD4-y",
                     "windows-1252", "default", nullptr},
        // Detection, for pages that declare nothing.
        EncodingCase{
            "UndeclaredUtf8Detected",
            "<p>Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65 <a href=x>\xC3\xA9t\xC3\xA9</a>",
            "UTF-8", "detected", "\xC3\xA9t\xC3\xA9"},
        // Well-formed UTF-8 is UTF-8 on a single letter outside ASCII, where the detector's
        // guess would be a single-byte encoding from too little text.
        EncodingCase{"UndeclaredShortUtf8", "<a href=x>Klasse \xC3\xA4ndern</a>", "UTF-8",
                     "detected", "Klasse \xC3\xA4ndern"},
        // One windows-1252 letter: too little for the detector's guess.
        EncodingCase{"UndeclaredSingleWindows1252Letter", "<a href=x>Klasse \xE4ndern</a>",
                     "windows-1252", "default", "Klasse \xC3\xA4ndern"},
        // 15 bytes of KOI8-R and 13 of ISO-8859-2 that decode to letters only count.
        EncodingCase{"UndeclaredShortKoi8r",
                     "<a href=x>\xE7\xCC\xC1\xD7\xCE\xC1\xD1 "
                     "\xD3\xD4\xD2\xC1\xCE\xC9\xC3\xC1</a>",
                     "KOI8-R", "detected",
                     "\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xBD\xD0\xB0\xD1\x8F "
                     "\xD1\x81\xD1\x82\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x86\xD0\xB0"},
        EncodingCase{"UndeclaredShortIso88592",
                     "<a href=x>Za\xBF\xF3\xB3\xE6 g\xEA\xB6l\xB1 ja\xBC\xF1. Strona "
                     "g\xB3\xF3wna, kontakt i pomoc dla u\xBFytkownik\xF3w.</a>",
                     "ISO-8859-2", "detected",
                     "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 "
                     "ja\xC5\xBA\xC5\x84. Strona g\xC5\x82\xC3\xB3wna, kontakt i pomoc dla "
                     "u\xC5\xBCytkownik\xC3\xB3w."},
        // Browsers do not detect UTF-16 without a byte-order mark: the page shows no link.
        EncodingCase{
            "UndeclaredUtf16NotDetected",
            Utf16(u"<html><body><p>Some words in a page <a href=x>link</a></p></body></html>", true,
                  false),
            "windows-1252", "default", nullptr}),
    NavmarkLoaderTest::CaseName());

// Byte E9 followed by '<' is not well-formed UTF-8, and a single letter is too little for the
// detector. Once the label is passed over, the page therefore falls through to windows-1252 and
// the byte comes back as C3 A9.
TEST(EncodingTest, UnknownLabelsAreIgnoredWithAWarning) {
    for (const char* pszLabel : {"x-no-such-thing", "utf-32", "ibm037", "ucs-2le"}) {
        SCOPED_TRACE(pszLabel);
        const auto site = LoadPage(Meta(pszLabel, "caf\xE9"));
        EXPECT_EQ(site.vecDocuments.at(0).strEncoding, "windows-1252");
        EXPECT_EQ(Text(site.vecDocuments[0].pDocument->links.vecItems.at(0)->optInnerText),
                  "caf\xC3\xA9");
        // The label must be reported once. The check is fatal because the next line indexes the
        // list, so a failure also ends the loop with later labels untried.
        ASSERT_EQ(site.vecWarnings.size(), 1u);
        EXPECT_NE(site.vecWarnings[0].find(pszLabel), std::string::npos);
    }
}

struct FileTypeCase {
    const char* pszName;
    const char* pszPath;
    std::string strBytes;
    NavmarkBrowser::FileType type;
};

class FileTypeTest : public testing::TestWithParam<FileTypeCase> {};

// Name and bytes go in together because either can decide. A known extension wins, so i.png is
// Other although it holds markup; for names such as page or README the bytes settle the type.
TEST_P(FileTypeTest, AsABrowserShowsIt) {
    EXPECT_EQ(NavmarkBrowser::TypeOfFile(GetParam().pszPath, GetParam().strBytes), GetParam().type);
}

using NavmarkBrowser::FileType;

// Strings with zero bytes carry their length, 2 + 3 = 5 for the first row; without it the
// constructor would stop at the first zero and give an empty string. The literal is split after
// \x01 because the b would be read as another hex digit. In SniffedByteOrderMark a zero byte
// follows the mark FF FE and the file still counts as text.
INSTANTIATE_TEST_SUITE_P(
    Rules, FileTypeTest,
    testing::Values(
        FileTypeCase{"HtmlByName", "a.HTM", std::string("\0\0<p>", 5), FileType::Html},
        FileTypeCase{"ControlCharactersInHtml", "a.html",
                     "<a href=x.html>a\x01"
                     "b</a>",
                     FileType::Html},
        FileTypeCase{"TextByName", "f.txt", "<html><a href=x>x</a>", FileType::Text},
        FileTypeCase{"ImageByName", "i.png", "<html>", FileType::Other},
        FileTypeCase{"ServerScriptByName", "s.php", "<html>", FileType::Other},
        // Browsers never sniff a local file as HTML: its markup shows as text.
        FileTypeCase{"MarkupWithoutHtmlName", "page", " \r\n<HTML><a href=x>", FileType::Text},
        FileTypeCase{"DoctypeWithoutHtmlName", "page.cgi", "<!doctype html>", FileType::Text},
        FileTypeCase{"SniffedText", "README", "plain words\x1B", FileType::Text},
        FileTypeCase{"SniffedByteOrderMark", "page", std::string("\xFF\xFEw\0", 4), FileType::Text},
        FileTypeCase{"SniffedBinary", "data", std::string("\x89PNG\r\n\x1A\n", 8),
                     FileType::Other}),
    NavmarkLoaderTest::CaseName());

TEST(FileTypeTest, PagesWithNulsAndControlsLoad) {
    // The explicit lengths must match the literals: 3 zeros, 10 bytes of opening tag, 1 of text
    // and 4 of closing tag make 18. One too large would read past the literal.
    for (const std::string& strBytes :
         std::vector<std::string>{std::string("\0\0\0<a href=x>a</a>", 18),
                                  "<a href=x.html>a\x01"
                                  "b</a>",
                                  std::string("<a href=x>a\0b</a><p>\x1A\x7F", 22)}) {
        const auto site = LoadPage(strBytes);
        SCOPED_TRACE(site.vecDocuments.at(0).strEncoding);
        EXPECT_EQ(site.vecDocuments.at(0).pDocument->links.vecItems.size(), 1u);
    }
}

// The documents come out as the top page at index 0, then its frames in markup order: a text file,
// an image, a directory and a page.
TEST(FileTypeTest, FramesShowWhatTheBrowserShows) {
    MemoryFiles files;
    files.Add("/site/page.html", "<frameset><frame src=f.txt><frame src=i.png><frame "
                                 "src=sub><frame src=p.html></frameset>");
    files.Add("/site/f.txt", "<a href=x>not a link</a>");
    files.Add("/site/i.png", std::string("\x89PNG\r\n\x1A\n", 8));
    // Makes /site/sub a directory: a file exists below that path but none at it, so the frame gets
    // MissingFile and x.html is not loaded instead.
    files.Add("/site/sub/x.html", "<p>x");
    files.Add("/site/p.html", "<a href=x>link</a>");
    const auto site = LoadPage(files);
    using Content = NavmarkBrowser::LoadedDocument::Content;
    ASSERT_EQ(site.vecDocuments.size(), 5u);
    EXPECT_EQ(site.vecDocuments[1].content, Content::Text);
    EXPECT_EQ(site.vecDocuments[2].content, Content::NotHtml);
    EXPECT_EQ(site.vecDocuments[3].content, Content::MissingFile);
    EXPECT_EQ(site.vecDocuments[4].content, Content::File);
    // Documents 1 to 3 are the text, the image and the missing file. pDocument is dereferenced for
    // each, so even a frame without HTML needs a model, one with no links in it.
    for (int nDoc = 1; nDoc < 4; ++nDoc) {
        EXPECT_TRUE(
            site.vecDocuments[static_cast<std::size_t>(nDoc)].pDocument->links.vecItems.empty());
    }
    // The counterpart: the last frame's page is parsed, so the empty lists above come from the
    // kind of content and not from frames in general.
    EXPECT_EQ(site.vecDocuments[4].pDocument->links.vecItems.size(), 1u);
}

} // namespace
