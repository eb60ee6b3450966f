// Reading a document's snapshot text into its model: the fields land where the collectors read
// them, an option given by its number is the option described in its select's list, and text of
// any other shape, however deep or repetitive, ends in a clear error; no browser needed.
#include "browser/chromium/chromium_error.h"
#include "browser/chromium/model_reader.h"

#include <gtest/gtest.h>

namespace NavmarkChromiumTest {

namespace {

using NavmarkChromium::ChromiumError;
using NavmarkChromium::ElementKind;
using NavmarkChromium::ReadDocumentModel;
using NavmarkChromium::ReadElementList;

// A document with a link, a form holding a text box and a drop-down list, an embed, an
// object and two frames; the form's all-collection gives the list's options by number.
constexpr const char* kDocument = R"({"u":"file:///p.html","c":"UTF-8","b":[0,"BODY",0],
"l":[[[1,"A",0,"file:///q.html"],"Go\r\non"],[[2,"AREA",0],null]],
"f":[[[3,"FORM",0],[[4,"INPUT",0,"range",null,"pic"],[5,"SELECT",0,[[6,"OPTION",0,"One",false],
[7,"OPTION",0,"Two",true]]],6,7,[8,"svg",1]]]],
"e":[[9,"EMBED",0,"movie"]],"p":[[10,"OBJECT",0]],
"r":[{"a":true,"u":"file:///f.html"},{"a":false,"u":null,"x":[[{}]]}],"z":{"skipped":[1,[2]]}})";

// Follows kDocument field by field. The frame's "x" and the document's "z" are fields that no
// expectation here looks for, and their nested values must not disturb the rest of the read.
TEST(ModelReaderTest, PlacesEveryFieldWhereTheCollectorsReadIt) {
    const auto optModel = ReadDocumentModel(kDocument);
    ASSERT_TRUE(optModel);
    const auto& model = *optModel;
    EXPECT_EQ(model.strAddress, "file:///p.html");
    EXPECT_EQ(model.strCharacterSet, "UTF-8");
    ASSERT_TRUE(model.pBody);
    EXPECT_EQ(model.pBody->strTagName, u"BODY");

    // Each entry of "l" is a pair of an element and its rendered text, and the line break inside
    // the text must survive as it is.
    ASSERT_EQ(model.pLinks->size(), 2U);
    const auto& link = *(*model.pLinks)[0];
    EXPECT_EQ(link.kind, ElementKind::Anchor);
    EXPECT_EQ(link.optHref, u"file:///q.html");
    // The text has two layers: the outer optional tells whether a rendered text came with the
    // element, the inner one whether that text exists. The outer one is asserted first because the
    // next line dereferences it.
    ASSERT_TRUE(link.optInnerText);
    EXPECT_EQ(*link.optInnerText, u"Go\r\non");
    const auto& area = *(*model.pLinks)[1];
    EXPECT_EQ(area.kind, ElementKind::Generic); // AREA answers no anchor interface
    ASSERT_TRUE(area.optInnerText);
    EXPECT_FALSE(*area.optInnerText); // the rendered text came, and it is none

    ASSERT_EQ(model.pForms->size(), 1U);
    const auto& pAll = (*model.pForms)[0]->pAll;
    ASSERT_TRUE(pAll);
    // Five entries: the input, the select, the options given as 6 and 7, and the svg element. The
    // numbers take places of their own, so the options sit at 2 and 3 and the svg at 4.
    ASSERT_EQ(pAll->size(), 5U);
    const auto& input = *(*pAll)[0];
    EXPECT_EQ(input.optType, u"text"); // a type the browser does not know
    // The null in the value's place reads as no value, not as an empty string, and the alt text
    // after it still lands in its own field.
    EXPECT_FALSE(input.optValue);
    EXPECT_EQ(input.optAlt, u"pic");
    const auto& select = *(*pAll)[1];
    ASSERT_EQ(select.vecOptions.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& listed = *select.vecOptions[i];
        const auto& inForm = *(*pAll)[2 + i];
        // An option given by number is an object of its own with the same content. That lets the
        // form's entry carry its place (form 0, elements 2 and 3) while the one in the select's
        // list keeps -1.
        EXPECT_NE(&listed, &inForm);
        EXPECT_EQ(inForm.nId, listed.nId);
        EXPECT_EQ(inForm.optText, listed.optText);
        EXPECT_EQ(inForm.bSelected, listed.bSelected);
        EXPECT_EQ(inForm.nForm, 0);
        EXPECT_EQ(inForm.nFormElement, static_cast<int>(2 + i));
        EXPECT_EQ(listed.nForm, -1);
    }
    EXPECT_TRUE(select.vecOptions[1]->bSelected);
    EXPECT_EQ((*pAll)[4]->kind, ElementKind::Generic); // foreign

    EXPECT_EQ((*model.pEmbeds)[0]->optName, u"movie");
    // The object's entry ends after its third field, so it has no name, whereas the embed's fourth
    // field gives "movie".
    EXPECT_FALSE((*model.pApplets)[0]->optName);
    ASSERT_EQ(model.vecFrames.size(), 2U);
    EXPECT_TRUE(model.vecFrames[0].bAccessible);
    EXPECT_EQ(model.vecFrames[0].strAddress, "file:///f.html");
    EXPECT_FALSE(model.vecFrames[1].bAccessible);
    // A null address becomes an empty string, so the access flag is what marks this frame as
    // closed.
    EXPECT_EQ(model.vecFrames[1].strAddress, "");
}

// A top-level null gives an empty optional and no error, even with white space around it. In the
// list, the bare 1 stands for the option described inside the select before it, so two entries
// come out and the second has the text "A".
TEST(ModelReaderTest, NullIsADocumentOrElementThatIsGone) {
    EXPECT_FALSE(ReadDocumentModel(" null "));
    EXPECT_FALSE(ReadElementList("null"));
    const auto optElements = ReadElementList(R"([[0,"SELECT",0,[[1,"OPTION",0,"A",true]]],1])");
    ASSERT_TRUE(optElements);
    ASSERT_EQ(optElements->size(), 2U);
    EXPECT_EQ((*optElements)[1]->optText, u"A");
}

// One text that must be refused. The text is a std::string because some cases are put together at
// run time, and pszWhy is only a part of the expected message, so positions and other details in
// the message may vary.
struct RefusedText {
    const char* pszName;
    std::string strText;
    bool bDocument; // read as a document, else as an element list
    const char* pszWhy;
};

// GoogleTest prints a failing case through this, so the report shows a short name instead of the
// parameter's raw bytes.
void PrintTo(const RefusedText& refused, std::ostream* pStream) {
    *pStream << refused.pszName;
}

class ModelReaderRefusalTest : public testing::TestWithParam<RefusedText> {};

// Only a ChromiumError with the right reason passes. Another exception type leaves the try block
// uncaught and fails the test, and a text that is read without an error reaches FAIL.
TEST_P(ModelReaderRefusalTest, EndsInAClearError) {
    const RefusedText& refused = GetParam();
    try {
        if (refused.bDocument) {
            static_cast<void>(ReadDocumentModel(refused.strText));
        } else {
            static_cast<void>(ReadElementList(refused.strText));
        }
        FAIL() << "the text was read";
    } catch (const ChromiumError& error) {
        EXPECT_NE(std::string(error.what()).find(refused.pszWhy), std::string::npos)
            << error.what();
    }
}

// A document whose body field is the given text.
std::string WithBody(const std::string& strBody) {
    // The body is pasted in unescaped, so it must itself be JSON. The lists around it are empty,
    // which leaves the body as the part under test.
    return R"({"u":"x","b":)" + strBody + R"(,"l":[],"f":[],"e":[],"p":[],"r":[]})";
}

// The cases go from broken JSON through wrong fields and elements to bad option numbers and
// excessive depth. In "OptionUsedTwice" the first 1 is a proper use of the described option and
// the second 1 is what gets refused. No name generator is passed, so the test names end in an
// index and the case's name shows only through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ModelReaderRefusalTest,
    testing::Values(
        RefusedText{"NoJson", R"({"u":)", true, "no JSON (at byte"},
        RefusedText{"TwoValues", "[] []", false, "no JSON"},
        RefusedText{"TopOfTheWrongKind", "[]", true, "the top value"},
        RefusedText{"FieldMissing", R"({"u":"x","b":null,"l":[],"f":[],"e":[],"p":[]})", true,
                    "a field is missing"},
        RefusedText{"FieldTwice",
                    R"({"u":"x","u":"y","b":null,"l":[],"f":[],"e":[],"p":[],"r":[]})", true,
                    "a field given twice"},
        RefusedText{"FramesTwice",
                    R"({"u":"x","b":null,"l":[],"f":[],"e":[],"p":[],"r":[],"r":[]})", true,
                    "a field given twice"},
        RefusedText{"FrameWithoutAccess",
                    R"({"u":"x","b":null,"l":[],"f":[],"e":[],"p":[],"r":[{"u":"y"}]})", true,
                    "a frame without its access"},
        RefusedText{"ElementTooShort", WithBody(R"([0,"BODY"])"), true, "an element too short"},
        RefusedText{"SelectWithoutOptions", R"([[0,"SELECT",0]])", false, "an element too short"},
        RefusedText{"NumberAsText", WithBody(R"(["0","BODY",0])"), true, "an element's number"},
        RefusedText{"TextFieldNoString", R"([[0,"A",0,5]])", false, "a text field is no string"},
        RefusedText{"LinkNoPair",
                    R"({"u":"x","b":null,"l":[[[0,"A",0]]],"f":[],"e":[],"p":[],"r":[]})", true,
                    "no pair where one belongs"},
        RefusedText{"OptionNeverDescribed", "[3]", false, "no option described before"},
        RefusedText{"OptionUsedTwice", R"([[0,"SELECT",0,[[1,"OPTION",0,"A",false]]],1,1])", false,
                    "used twice"},
        RefusedText{"NestedTooDeepInASkippedField",
                    R"({"u":"x","z":)" + std::string(100'000, '[') + std::string(100'000, ']') +
                        "}",
                    true, "nested too deep"},
        RefusedText{"SelectsInsideOptions",
                    [] {
                        // Each round opens a list and a select inside it, and the next round's
                        // list stands where that select's options belong:
                        // [[0,"SELECT",0,[[1,"SELECT",0, and so on. Fifty rounds leave 100
                        // brackets open and none closed, so the depth must be refused on the way
                        // down, before the end of the text is found to be missing.
                        std::string str;
                        for (int i = 0; i < 50; ++i) {
                            str += "[[" + std::to_string(i) + R"(,"SELECT",0,)";
                        }
                        return str;
                    }(),
                    false, "nested too deep"}));

} // namespace

} // namespace NavmarkChromiumTest
