// Control characters and noncharacters in a page are kept in every text the scan reads, as a
// browser keeps them (the parser alone would make them U+FFFD), and nothing the page holds is
// taken for one of them.
#include "browser/html/shielded_source.h"
#include "loader_test_support.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

namespace {

using NavmarkBrowser::DocumentNode;
using NavmarkBrowser::LoadedSite;
using NavmarkLoaderTest::LoadPage;
using NavmarkLoaderTest::Text;

// Returns a reference into the site, so a caller keeps the site in a variable for as long as it
// uses the node. A site without documents makes at(0) throw, which fails the test instead of
// reading past the end.
const DocumentNode& Top(const LoadedSite& site) {
    return *site.vecDocuments.at(0).pDocument;
}

const NavmarkBrowser::ElementNode& FormItem(const LoadedSite& site, std::size_t nIndex) {
    return *Top(site).forms.vecItems.at(0)->all.vecItems.at(nIndex);
}

struct CharacterCase {
    const char* pszName;
    const char* pszUtf8;
};

// Works byte by byte, not character by character: U+0080, the two bytes C2 80, becomes "%C2%80".
std::string PercentEncoded(std::string_view str) {
    std::string strEncoded;
    for (const char ch : str) {
        char szByte[4];
        // The cast matters where char is signed: the byte C2 would widen to a negative int, print
        // as FFFFFFC2 and be cut to "%FF" by the buffer, which has room for the percent sign, two
        // digits and the final zero.
        std::snprintf(szByte, sizeof szByte, "%%%02X", static_cast<unsigned char>(ch));
        strEncoded += szByte;
    }
    return strEncoded;
}

// One place a text is read from: the page with "@" where the character goes, how the text is
// read back, and what it reads, with "@" for the character as written and "%" for it
// percent-encoded.
struct PlaceCase {
    const char* pszName;
    const char* pszHtml;
    std::string (*fnRead)(const LoadedSite& site);
    const char* pszExpected;
};

std::string WithCharacter(const char* pszTemplate, const char* pszUtf8) {
    std::string str;
    for (const char* pszAt = pszTemplate; *pszAt != '\0'; ++pszAt) {
        if (*pszAt == '@') {
            str += pszUtf8;
        } else if (*pszAt == '%') {
            str += PercentEncoded(pszUtf8);
        } else {
            str += *pszAt;
        }
    }
    return str;
}

// The places take different ways through the parser: text, attributes with double, single and no
// quotes, and a tag name. In the tag name the letters turn to upper case while the character must
// stay as it is.
const PlaceCase kPlaces[] = {
    {"LinkText", "<a href=x.html>a@b</a>",
     [](const LoadedSite& site) { return Text(Top(site).links.vecItems.at(0)->optInnerText); },
     "a@b"},
    {"Href", "<a href=\"a@b.html\">x</a>",
     [](const LoadedSite& site) { return Text(Top(site).links.vecItems.at(0)->optHref); },
     "file:///site/a%b.html"},
    {"InputValue", "<form><input value=\"a@b\"></form>",
     [](const LoadedSite& site) { return Text(FormItem(site, 0).optValue); }, "a@b"},
    {"InputAlt", "<form><input type=image alt='a@b'></form>",
     [](const LoadedSite& site) { return Text(FormItem(site, 0).optAlt); }, "a@b"},
    {"OptionText", "<form><select><option> a@b </select></form>",
     [](const LoadedSite& site) { return Text(FormItem(site, 0).options.vecItems.at(0)->optText); },
     "a@b"},
    {"EmbedName", "<embed name=a@b>",
     [](const LoadedSite& site) { return Text(Top(site).embeds.vecItems.at(0)->optName); }, "a@b"},
    {"AppletName", "<applet name=\"a@b\"></applet>",
     [](const LoadedSite& site) { return Text(Top(site).applets.vecItems.at(0)->optName); }, "a@b"},
    {"UnknownTagName", "<form><x-a@b></x-a@b></form>",
     [](const LoadedSite& site) { return Text(FormItem(site, 0).strTagName); }, "X-A@B"},
};

// Tab, line feed, form feed and carriage return are left out because they are white space and
// would end the unquoted embed name. NUL cannot be listed, since pszUtf8 ends at the first zero
// byte; WrittenTextTest covers it.
const CharacterCase kCharacters[] = {
    {"U0001", "\x01"},
    {"U0008", "\x08"},
    {"U000B", "\x0B"},
    {"U000E", "\x0E"},
    {"U001F", "\x1F"},
    {"U007F", "\x7F"},
    {"U0080", "\xC2\x80"},
    {"U009F", "\xC2\x9F"},
    {"UFDD0", "\xEF\xB7\x90"},
    {"UFDEF", "\xEF\xB7\xAF"},
    {"UFFFE", "\xEF\xBF\xBE"},
    {"UFFFF", "\xEF\xBF\xBF"},
    {"U1FFFE", "\xF0\x9F\xBF\xBE"},
    {"U10FFFF", "\xF4\x8F\xBF\xBF"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the bytes of the struct, pointers included.
void PrintTo(const PlaceCase& place, std::ostream* pStream) {
    *pStream << place.pszName;
}

void PrintTo(const CharacterCase& character, std::ostream* pStream) {
    *pStream << character.pszName;
}

// Combine pairs each place with each character: 8 places and 14 characters make 112 tests.
class ControlCharacterTest : public testing::TestWithParam<std::tuple<PlaceCase, CharacterCase>> {};

TEST_P(ControlCharacterTest, KeptWhereTheScanReadsIt) {
    const auto& [place, character] = GetParam();
    // The declaration keeps the multi-byte characters from depending on detection or on the
    // windows-1252 default.
    const auto site =
        LoadPage("<meta charset=utf-8>" + WithCharacter(place.pszHtml, character.pszUtf8));
    EXPECT_EQ(place.fnRead(site), WithCharacter(place.pszExpected, character.pszUtf8));
}

INSTANTIATE_TEST_SUITE_P(
    Places, ControlCharacterTest,
    testing::Combine(testing::ValuesIn(kPlaces), testing::ValuesIn(kCharacters)),
    [](const testing::TestParamInfo<std::tuple<PlaceCase, CharacterCase>>& testInfo) {
        // GoogleTest accepts letters, digits and underscores in these names and needs them unique,
        // as in "Href_U0001".
        return std::string(std::get<0>(testInfo.param).pszName) + "_" +
               std::get<1>(testInfo.param).pszName;
    });

// Link texts where the page holds the loader's own stand-ins or references to them, or the
// characters the parser does replace or drop as a browser does.
struct TextCase {
    const char* pszName;
    // A std::string with an explicit length, because one body holds a NUL that would end a C
    // string.
    std::string strBody; // inside the link
    std::string strText;
};

void PrintTo(const TextCase& textCase, std::ostream* pStream) {
    *pStream << textCase.pszName;
}

class WrittenTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(WrittenTextTest, ReadsAsABrowserReadsIt) {
    const auto site = LoadPage("<meta charset=utf-8><a href=x.html>" + GetParam().strBody + "</a>");
    EXPECT_EQ(Text(Top(site).links.vecItems.at(0)->optInnerText), GetParam().strText);
}

// 983552 is F0200 in hexadecimal, so the second and fourth references name the same character; the
// fourth has no semicolon and ends at the link's end tag. A literal is split where a letter such
// as "b" follows an escape, which would otherwise take it as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Pages, WrittenTextTest,
    testing::Values(TextCase{"PrivateUseKept",
                             "a\xF3\xB0\x80\x81"
                             "b\xF3\xB0\x88\x80\xF3\xB0\x80\x81",
                             "a\xF3\xB0\x80\x81"
                             "b\xF3\xB0\x88\x80\xF3\xB0\x80\x81"},
                    TextCase{"ReferencesToPrivateUse", "&#xF0001;&#983552;&#x000f0141;&#XF0200",
                             "\xF3\xB0\x80\x81\xF3\xB0\x88\x80\xF3\xB0\x85\x81\xF3\xB0\x88\x80"},
                    TextCase{"ReferenceInRawTextStaysWritten", "<xmp>&#xF0001;</xmp>", "&#xF0001;"},
                    TextCase{"ReferencesToControlsKept", "&#1;&#x7F;&#x81;&#xFFFE;",
                             "\x01\x7F\xC2\x81\xEF\xBF\xBE"},
                    TextCase{"C1ReferenceReadAsWindows1252", "&#x80;", "\xE2\x82\xAC"},
                    TextCase{"NulDropped", std::string("a\0b", 3), "ab"},
                    TextCase{"NulReferenceReplaced", "a&#0;b",
                             "a\xEF\xBF\xBD"
                             "b"},
                    TextCase{"ReplacementCharacterKept", "\xEF\xBF\xBD", "\xEF\xBF\xBD"}),
    NavmarkLoaderTest::CaseName());

// The shielded source gives back the original byte for byte, and offsets outside its
// stand-ins carry over, also around bytes that are no UTF-8.
struct SourceCase {
    const char* pszName;
    std::string strSource;
};

void PrintTo(const SourceCase& sourceCase, std::ostream* pStream) {
    *pStream << sourceCase.pszName;
}

class ShieldedSourceTest : public testing::TestWithParam<SourceCase> {};

TEST_P(ShieldedSourceTest, RoundTripsAndMapsOffsets) {
    const std::string& strSource = GetParam().strSource;
    // The appended tag is a marker of known length: wherever it lands in the shielded text, its
    // original offset must be the length of the source.
    NavmarkBrowser::ShieldedSource shielded(strSource + "<i>");
    const std::string& strText = shielded.Text();
    // Guards the subtractions below, which would wrap around for a text shorter than the marker.
    ASSERT_GE(strText.size(), 3u);
    EXPECT_EQ(strText.substr(strText.size() - 3), "<i>");
    EXPECT_EQ(shielded.OriginalOffset(strText.size() - 3), strSource.size());
    EXPECT_EQ(shielded.OriginalOffset(0), 0u);
    // This comes last because the call is made on an rvalue and may use up the object.
    EXPECT_EQ(std::move(shielded).TakeOriginal(), strSource + "<i>");
}

// The Controls source has characters of 1, 1, 2, 3 and 4 bytes, so its marker must map back to
// offset 11. The sources that end in a cut-off reference or sequence check that the marker behind
// them is not drawn in.
INSTANTIATE_TEST_SUITE_P(
    Sources, ShieldedSourceTest,
    testing::Values(SourceCase{"Plain", "plain"}, SourceCase{"Empty", ""},
                    SourceCase{"Controls", "\x01\x7F\xC2\x80\xEF\xB7\x90\xF4\x8F\xBF\xBF"},
                    SourceCase{"StandInsAndEscape", "\xF3\xB0\x80\x81\xF3\xB0\x88\x80"},
                    SourceCase{"References", "&#xF0001;&#983552&#x1;&#"},
                    SourceCase{"NoUtf8", "\xFF\x01\xC2\xF3\xB0\x88"},
                    SourceCase{"NulKept", std::string("\0\x01", 2)}),
    NavmarkLoaderTest::CaseName());

} // namespace
