// A copy of a document that carries the values written into its inputs.
#include "browser/html/labelled_html.h"
#include "loader_test_support.h"

#include <gtest/gtest.h>

namespace {

using NavmarkLoaderTest::LoadPage;
using NavmarkLoaderTest::MemoryFiles;
using NavmarkLoaderTest::Text;

// The UTF-8 byte order mark, which the copy is expected to start with. HTML's encoding rules rank
// this mark above a meta charset, so the copy is read as UTF-8 even where its own markup names
// another encoding.
constexpr const char* kBom = "\xEF\xBB\xBF";

TEST(LabelledHtmlTest, WritesChangedValuesOnly) {
    const std::string strHtml = "<form><input name=q><INPUT type=text value=old>"
                                "<input type=checkbox><input value><input name=s/></form>";
    const auto site = LoadPage(strHtml);
    // The indexes follow the order of the inputs in the markup. The checkbox at index 2 is left
    // alone, so it must come back without a value attribute.
    const auto& all = site.vecDocuments.at(0).pDocument->forms.vecItems.at(0)->all.vecItems;
    ASSERT_EQ(all.size(), 5u);
    // This input was written without a value, so the attribute is expected right after the tag
    // name, ahead of name=q.
    all[0]->optValue = u"str_a";
    // Values are written between double quotes, so the quotes and the ampersand in this one have
    // to become character references, or the value would end early.
    all[1]->optValue = u"new \"quoted\" & more";
    all[3]->optValue = u"str_b";
    all[4]->optValue = u"caf\u00E9";
    EXPECT_EQ(NavmarkBrowser::HtmlWithCurrentValues(site.vecDocuments[0]),
              std::string(kBom) +
                  "<form><input value=\"str_a\" name=q><INPUT type=text "
                  "value=\"new &quot;quoted&quot; &amp; more\"><input type=checkbox>"
                  "<input value=\"str_b\"><input value=\"caf\xC3\xA9\" name=s/></form>");
}

TEST(LabelledHtmlTest, CopyReadsBackWithTheValuesWhateverItsMetaCharsetSays) {
    MemoryFiles files;
    // The letter is the single byte E9 in windows-1252 and has to be the two bytes C3 A9 in the
    // copy, so text outside the inputs is converted too.
    files.Add("/site/page.html",
              "<meta charset=windows-1252><p>\xE9t\xE9</p><form><input><input value=x></form>");
    const auto site = LoadPage(files);
    const auto& all = site.vecDocuments.at(0).pDocument->forms.vecItems.at(0)->all.vecItems;
    // The second input is left as loaded, so its x shows that an untouched value survives the
    // round trip.
    all[0]->optValue = u"str_c";

    MemoryFiles copy;
    copy.Add("/copy/page.html", NavmarkBrowser::HtmlWithCurrentValues(site.vecDocuments[0]));
    const auto reread = LoadPage(copy, "/copy/page.html", "/copy");
    EXPECT_EQ(reread.vecDocuments.at(0).strEncoding, "UTF-8");
    const auto& readAll = reread.vecDocuments[0].pDocument->forms.vecItems.at(0)->all.vecItems;
    EXPECT_EQ(Text(readAll.at(0)->optValue), "str_c");
    EXPECT_EQ(Text(readAll.at(1)->optValue), "x");
    EXPECT_NE(copy.Read("/copy/page.html").optBytes->find("<p>\xC3\xA9t\xC3\xA9</p>"),
              std::string::npos);
}

// Every way the value attribute can be written is replaced whole, whatever its value starts
// or ends with.
struct ValueFormCase {
    const char* pszName;
    const char* pszInput; // one input element as written
    const char* pszCopy;  // the element in the copy after its value became "v"
};

class ValueFormTest : public testing::TestWithParam<ValueFormCase> {};

TEST_P(ValueFormTest, ReplacesTheWholeAttribute) {
    const ValueFormCase& testCase = GetParam();
    const auto site = LoadPage(std::string("<form>") + testCase.pszInput + "</form>");
    const auto& all = site.vecDocuments.at(0).pDocument->forms.vecItems.at(0)->all.vecItems;
    // A bracket inside quotes or a control character ahead of the tag must neither split the input
    // nor hide it, or the count would not be one.
    ASSERT_EQ(all.size(), 1u);
    all[0]->optValue = u"v";
    EXPECT_EQ(NavmarkBrowser::HtmlWithCurrentValues(site.vecDocuments[0]),
              std::string(kBom) + "<form>" + testCase.pszCopy + "</form>");
}

// What surrounds the attribute stays as written, such as the space before the closing bracket in
// SpacesAroundEquals. In CharacterReferenceThenLineBreak the line break ends the unquoted value
// without belonging to it, so it stays as well. The last two cases put controls and very high code
// points ahead of the input, and the new text must still land at the right byte.
INSTANTIATE_TEST_SUITE_P(
    LabelledHtmlTest, ValueFormTest,
    testing::Values(
        ValueFormCase{"Unquoted", "<input value=abc name=n>", "<input value=\"v\" name=n>"},
        ValueFormCase{"DoubleQuoted", "<input value=\"a b\">", "<input value=\"v\">"},
        ValueFormCase{"SingleQuoted", "<input value='a \"b'>", "<input value=\"v\">"},
        ValueFormCase{"SpacesAroundEquals", "<input value = 'a' >", "<input value=\"v\" >"},
        ValueFormCase{"UpperCaseName", "<input VALUE=a>", "<input value=\"v\">"},
        ValueFormCase{"CharacterReferenceFirst", "<input value=&#x41;b>", "<input value=\"v\">"},
        ValueFormCase{"CharacterReferenceThenLineBreak", "<input value=&#x0;\r\n>",
                      "<input value=\"v\"\r\n>"},
        ValueFormCase{"QuotedCharacterReference", "<input value=\"&amp;\">", "<input value=\"v\">"},
        ValueFormCase{"EqualsWithoutValue", "<input value=>", "<input value=\"v\">"},
        ValueFormCase{"NameOnly", "<input value type=text>", "<input value=\"v\" type=text>"},
        ValueFormCase{"QuotedClosingBracket", "<input value=\"a>b\" name=n>",
                      "<input value=\"v\" name=n>"},
        ValueFormCase{"ControlsInValue", "<input value=\"a\x01\xC2\x80\xEF\xBF\xBF\" name=n>",
                      "<input value=\"v\" name=n>"},
        ValueFormCase{"ControlsAndPrivateUseBefore",
                      "\x01\x7F\xF3\xB0\x80\x81&#xF0001;<input value=a name=n>",
                      "\x01\x7F\xF3\xB0\x80\x81&#xF0001;<input value=\"v\" name=n>"},
        ValueFormCase{"NoValueAfterControls", "\xF4\x8F\xBF\xBF\x1F<input name=n>",
                      "\xF4\x8F\xBF\xBF\x1F<input value=\"v\" name=n>"}),
    NavmarkLoaderTest::CaseName());

} // namespace
