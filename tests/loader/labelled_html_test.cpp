// A copy of a document that carries the values written into its inputs.
#include "browser/html/labelled_html.h"
#include "loader_test_support.h"

#include <gtest/gtest.h>

namespace {

using NavmarkLoaderTest::LoadPage;
using NavmarkLoaderTest::MemoryFiles;
using NavmarkLoaderTest::Text;

// The copy is UTF-8 and starts with this mark, whatever the encoding of the source was.
constexpr const char* kBom = "\xEF\xBB\xBF";

// Four of the five inputs get a value; the checkbox gets none, so its tag must come out unchanged.
// A value goes right behind the tag name when the input had no value attribute, and otherwise
// replaces the old attribute in place, even a bare one. Quotes and ampersands are escaped, and the
// rest of the markup keeps its spelling.
TEST(LabelledHtmlTest, WritesChangedValuesOnly) {
    const std::string strHtml = "<form><input name=q><INPUT type=text value=old>"
                                "<input type=checkbox><input value><input name=s/></form>";
    const auto site = LoadPage(strHtml);
    const auto& all = site.vecDocuments.at(0).pDocument->forms.vecItems.at(0)->all.vecItems;
    ASSERT_EQ(all.size(), 5u);
    all[0]->optValue = u"str_a";
    all[1]->optValue = u"new \"quoted\" & more";
    all[3]->optValue = u"str_b";
    all[4]->optValue = u"caf\u00E9";
    EXPECT_EQ(NavmarkBrowser::HtmlWithCurrentValues(site.vecDocuments[0]),
              std::string(kBom) +
                  "<form><input value=\"str_a\" name=q><INPUT type=text "
                  "value=\"new &quot;quoted&quot; &amp; more\"><input type=checkbox>"
                  "<input value=\"str_b\"><input value=\"caf\xC3\xA9\" name=s/></form>");
}

// When the copy is read back, its byte-order mark outranks any meta charset. The second input is
// not touched and must still read back as x.
TEST(LabelledHtmlTest, CopyReadsBackWithTheValuesWhateverItsMetaCharsetSays) {
    MemoryFiles files;
    files.Add("/site/page.html",
              "<meta charset=windows-1252><p>\xE9t\xE9</p><form><input><input value=x></form>");
    const auto site = LoadPage(files);
    const auto& all = site.vecDocuments.at(0).pDocument->forms.vecItems.at(0)->all.vecItems;
    all[0]->optValue = u"str_c";

    // The copy gets a file set of its own, so the second load cannot pick up the source page.
    MemoryFiles copy;
    copy.Add("/copy/page.html", NavmarkBrowser::HtmlWithCurrentValues(site.vecDocuments[0]));
    const auto reread = LoadPage(copy, "/copy/page.html", "/copy");
    EXPECT_EQ(reread.vecDocuments.at(0).strEncoding, "UTF-8");
    const auto& readAll = reread.vecDocuments[0].pDocument->forms.vecItems.at(0)->all.vecItems;
    EXPECT_EQ(Text(readAll.at(0)->optValue), "str_c");
    EXPECT_EQ(Text(readAll.at(1)->optValue), "x");
    // Looks at the stored bytes themselves: each E9 of the source has become C3 A9.
    EXPECT_NE(copy.Read("/copy/page.html").optBytes->find("<p>\xC3\xA9t\xC3\xA9</p>"),
              std::string::npos);
}

} // namespace
