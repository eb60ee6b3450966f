// The loader's model of one document, rule by rule: links, forms and their all-collections,
// inputs, drop-down lists, embeds and applets, the body's tag name, the progress steps.
#include "browser/common/form_control.h"
#include "com/collection_access.h"
#include "com/owned_bstr.h"
#include "loader_test_support.h"

#include <algorithm>
#include <gtest/gtest.h>

using NavmarkEngine::ComPtr;
using NavmarkEngine::FetchItem;
using NavmarkEngine::Obtained;
using NavmarkEngine::OwnedBstr;
using NavmarkEngine::ReadLength;

namespace {

using NavmarkBrowser::DocumentNode;
using NavmarkBrowser::ElementNode;
using NavmarkLoaderTest::LoadPage;
using NavmarkLoaderTest::Text;

// Returns a reference into the site, so the site must outlive it: the tests keep the result of
// LoadPage in a variable before they call this.
const DocumentNode& Top(const NavmarkBrowser::LoadedSite& site) {
    return *site.vecDocuments.at(0).pDocument;
}

// Flattens a collection into one string in its own order, so that a single comparison checks
// number, order and content, and a failure prints the whole list. Elements described as A and B
// give "A | B"; an empty collection gives an empty string.
template <class Describe>
std::string Join(const NavmarkBrowser::CollectionNode& collection, Describe fnDescribe,
                 const char* pszSeparator = " | ") {
    std::string strJoined;
    for (const auto& pElement : collection.vecItems) {
        // fnDescribe has to return a std::string: the left operand is a plain pointer, and adding
        // two pointers would not compile.
        strJoined += (strJoined.empty() ? "" : pszSeparator) + fnDescribe(*pElement);
    }
    return strJoined;
}

// Row shared by the link, form, select, object and body suites. What pszExpected looks like is up
// to each test, which builds a string of the same shape from the loaded document.
struct HtmlCase {
    const char* pszName;
    const char* pszHtml;
    const char* pszExpected;
};

// Links: a and area elements with an href, in document order, href absolute.
class LinkCollectionTest : public testing::TestWithParam<HtmlCase> {};

// An entry reads as tag name, text and address with blanks between them. A link without text shows
// as <null>, which keeps it apart from one whose text is empty.
TEST_P(LinkCollectionTest, EntriesInDocumentOrder) {
    const auto site = LoadPage(GetParam().pszHtml);
    EXPECT_EQ(Join(Top(site).links,
                   [](const ElementNode& link) {
                       return Text(link.strTagName) + " " + Text(link.optInnerText) + " " +
                              Text(link.optHref);
                   }),
              GetParam().pszExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LinkCollectionTest,
    testing::Values(
        HtmlCase{"AnchorsWithHrefOnly",
                 "<a href=a.html>A</a><a name=top>no href</a><a href=\"\">Self</a>",
                 "A A file:///site/a.html | A Self file:///site/page.html"},
        HtmlCase{"AreasOfImageMaps",
                 "<img usemap=#m><map name=m><area href=b.html alt=B><area alt=none></map>",
                 "AREA <null> file:///site/b.html"},
        HtmlCase{"DocumentOrderAcrossForms",
                 "<a href=1.html>1</a><form><a href=2.html>2</a><input></form><a href=3.html>3</a>",
                 "A 1 file:///site/1.html | A 2 file:///site/2.html | A 3 file:///site/3.html"},
        HtmlCase{"ImageOnlyLinkHasNoText", "<a href=i.html><img src=i.png></a>",
                 "A <null> file:///site/i.html"},
        HtmlCase{"SvgLinksAreNoHtmlLinks", "<svg><a href=s.html>s</a></svg><a href=h.html>h</a>",
                 "A h file:///site/h.html"},
        HtmlCase{"TemplateContentsAreNoPart", "<template><a href=t.html>t</a></template>", ""}),
    NavmarkLoaderTest::CaseName());

struct HrefCase {
    const char* pszName;
    const char* pszHtml;
    const char* pszHref;
};

class HrefTest : public testing::TestWithParam<HrefCase> {};

TEST_P(HrefTest, ReadBackAbsolute) {
    const auto site = LoadPage(GetParam().pszHtml);
    // Fatal, as the next line indexes the link. It also catches an address that cannot be parsed
    // and drops its link: such a link must stay, with the href as written.
    ASSERT_EQ(Top(site).links.vecItems.size(), 1u);
    EXPECT_EQ(Text(Top(site).links.vecItems[0]->optHref), GetParam().pszHref);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HrefTest,
    testing::Values(
        HrefCase{"Relative", "<a href=sub/x.html#part>x</a>", "file:///site/sub/x.html#part"},
        HrefCase{"DotSegments", "<a href=./a/../../up.html>x</a>", "file:///up.html"},
        HrefCase{"RootRelative", "<a href=\" /abs.html \">x</a>", "file:///abs.html"},
        HrefCase{"QueryOnly", "<a href=?q=1>x</a>", "file:///site/page.html?q=1"},
        HrefCase{"WebAddressNormalised", "<a href=HTTP://Example.COM>x</a>", "http://example.com/"},
        HrefCase{"WebAddressKept", "<a href=\"https://example.test/a/b?c=d#e\">x</a>",
                 "https://example.test/a/b?c=d#e"},
        HrefCase{"BlanksEncoded", "<a href=\"my page.html\">x</a>", "file:///site/my%20page.html"},
        HrefCase{"NonAsciiEncoded", "<meta charset=utf-8><a href=\"caf\xC3\xA9.html\">x</a>",
                 "file:///site/caf%C3%A9.html"},
        HrefCase{"Mail", "<a href=mailto:someone@example.test>x</a>",
                 "mailto:someone@example.test"},
        HrefCase{"Script", "<a href=\"javascript:void(0)\">x</a>", "javascript:void(0)"},
        HrefCase{"BaseElement", "<base href=\"http://base.test/dir/\"><a href=x.html>x</a>",
                 "http://base.test/dir/x.html"},
        HrefCase{"NoAddressKeptAsWritten", "<a href=\"http://[oops\">x</a>", "http://[oops"},
        HrefCase{"DefaultPortDropped", "<a href=http://example.com:80/p>x</a>",
                 "http://example.com/p"},
        HrefCase{"DefaultSecurePortDropped", "<a href=https://example.com:443/p>x</a>",
                 "https://example.com/p"},
        HrefCase{"OtherPortKept", "<a href=http://example.com:8080/p>x</a>",
                 "http://example.com:8080/p"},
        HrefCase{"Ipv6Compressed", "<a href=http://[0:0:0:0:0:0:0:1]/>x</a>", "http://[::1]/"},
        HrefCase{"BackslashIsSlash", "<a href=\"x\\y.html\">x</a>", "file:///site/x/y.html"},
        HrefCase{"InternationalHostPunycode",
                 "<meta charset=utf-8><a href=\"http://b\xC3\xBC"
                 "cher.example/\">x</a>",
                 "http://xn--bcher-kva.example/"},
        HrefCase{"InternationalHostEncoded", "<a href=\"http://b%C3%BCcher.example/\">x</a>",
                 "http://xn--bcher-kva.example/"},
        HrefCase{"NonAsciiQueryEncoded", "<meta charset=utf-8><a href=\"s?q=caf\xC3\xA9\">x</a>",
                 "file:///site/s?q=caf%C3%A9"},
        HrefCase{"BracketsInQuery", "<a href=\"list.php?a[]=1\">x</a>",
                 "file:///site/list.php?a[]=1"},
        HrefCase{"LonePercent", "<a href=\"50%off.html\">x</a>", "file:///site/50%off.html"},
        HrefCase{"SecondHashKept", "<a href=\"a.html#b#c\">x</a>", "file:///site/a.html#b#c"},
        // The query goes in the page's encoding (here windows-1252, the default), the path in
        // UTF-8; what the encoding cannot hold becomes a character reference.
        HrefCase{"QueryInPageEncoding", "<a href=\"caf\xE9.html?q=caf\xE9\">x</a>",
                 "file:///site/caf%C3%A9.html?q=caf%E9"},
        HrefCase{"QueryBeyondPageEncoding", "<a href=\"s?q=a&#x3042;b&#x1F600;\">x</a>",
                 "file:///site/s?q=a%26%2312354%3Bb%26%23128512%3B"},
        HrefCase{"FragmentStaysUtf8", "<a href=\"s?q=\xE9#\xE9\">x</a>",
                 "file:///site/s?q=%E9#%C3%A9"},
        HrefCase{"QueryInShiftJis", "<meta charset=shift_jis><a href=\"s?q=\x82\xA0\">x</a>",
                 "file:///site/s?q=%82%A0"},
        HrefCase{"OtherSchemeQueryInUtf8", "<a href=\"foo:x?q=\xE9\">x</a>", "foo:x?q=%C3%A9"}),
    NavmarkLoaderTest::CaseName());

// An area answers no anchor interface, so the scan reads no target address from it.
TEST(LinkInterfaceTest, AreaAnswersNoAnchorInterfaceButAnAnchorDoes) {
    const auto site = LoadPage("<a href=a.html>A</a><map><area href=b.html></map>");
    ComPtr<IHTMLDocument2> pDocument;
    // Goes through the COM interfaces, as a client of the document does, because the node model
    // does not show which interfaces an element answers.
    ASSERT_TRUE(
        SUCCEEDED(site.page.Document()->QueryInterface(IID_IHTMLDocument2, pDocument.PutVoid())));
    ComPtr<IHTMLElementCollection> pLinks;
    ASSERT_TRUE(SUCCEEDED(pDocument->get_links(pLinks.Put())));
    // Must hold before the items are fetched, as each result is dereferenced at once. The area
    // counts as a link here, which is why a client can meet one at all.
    ASSERT_EQ(ReadLength(pLinks.Get()), 2);
    ComPtr<IHTMLAnchorElement> pAnchor;
    // FetchItem's result is a temporary that lives to the end of this statement; pAnchor holds a
    // reference of its own from QueryInterface.
    EXPECT_TRUE(SUCCEEDED(
        FetchItem(pLinks.Get(), 0)->QueryInterface(IID_IHTMLAnchorElement, pAnchor.PutVoid())));
    ComPtr<IHTMLAnchorElement> pArea;
    EXPECT_TRUE(FAILED(
        FetchItem(pLinks.Get(), 1)->QueryInterface(IID_IHTMLAnchorElement, pArea.PutVoid())));
}

// Forms in document order; each all-collection holds every element inside, in tree order.
class FormCollectionTest : public testing::TestWithParam<HtmlCase> {};

// Two levels of Join: commas separate the elements within a form and bars separate the forms, so
// "INPUT | SELECT" means two forms with one element each.
TEST_P(FormCollectionTest, AllCollectionsInTreeOrder) {
    const auto site = LoadPage(GetParam().pszHtml);
    EXPECT_EQ(Join(Top(site).forms,
                   [](const ElementNode& form) {
                       return Join(
                           form.all,
                           [](const ElementNode& element) { return Text(element.strTagName); },
                           ",");
                   }),
              GetParam().pszExpected);
}

// A form's all-collection leaves out the form itself and takes in elements at any depth, options
// and plain markup included. A form tag inside an open form is dropped by the HTML parser, so
// NestedFormTagIgnored gives one form with two inputs and no bar. A template is an element of the
// form, but its contents are not.
INSTANTIATE_TEST_SUITE_P(
    Rules, FormCollectionTest,
    testing::Values(
        HtmlCase{"EveryElementInside",
                 "<form><input><select><option>a<option>b</select><p><b>x</b></p></form>",
                 "INPUT,SELECT,OPTION,OPTION,P,B"},
        HtmlCase{"FormsInDocumentOrder", "<form><input></form><div><form><select></select></form>",
                 "INPUT | SELECT"},
        HtmlCase{"NestedFormTagIgnored", "<form><input><form><input></form>", "INPUT,INPUT"},
        HtmlCase{"FieldsThatAreNoInputs",
                 "<form><fieldset><legend>L</legend><input type=radio></fieldset>"
                 "<textarea></textarea><button>B</button></form>",
                 "FIELDSET,LEGEND,INPUT,TEXTAREA,BUTTON"},
        HtmlCase{"TemplateItselfOnly", "<form><template><input></template><input></form>",
                 "TEMPLATE,INPUT"},
        HtmlCase{"EmptyForm", "<form></form>", ""}, HtmlCase{"NoForms", "<p>text</p>", ""}),
    NavmarkLoaderTest::CaseName());

// vecItems holds shared pointers, so these comparisons are of identity: an equal copy of the node
// would fail. A state written through one collection can then be read through another.
TEST(FormCollectionTest, OneNodePerElementAcrossCollections) {
    const auto site = LoadPage("<form><a href=a.html>a</a><select><option>x</select></form>");
    const ElementNode& form = *Top(site).forms.vecItems.at(0);
    ASSERT_EQ(form.all.vecItems.size(), 3u);
    EXPECT_EQ(form.all.vecItems[0], Top(site).links.vecItems.at(0));
    // The collection holds the link, the select and the option in that order, so the select at 1
    // must list the node at 2 as its option.
    EXPECT_EQ(form.all.vecItems[2], form.all.vecItems[1]->options.vecItems.at(0));
}

// Every collection that holds an element of a form (nested a few levels deep, after elements of
// the same kinds outside it) holds the same node as the form's all-collection.
TEST(FormCollectionTest, OneNodePerFormElementOfEveryKind) {
    // Elements of the same kinds stand before the form, so that positions in the document's
    // collections differ from those within the form: the form's link is at 1 of the links but at 2
    // of the form's elements.
    const auto site =
        LoadPage("<a href=before.html>b</a><embed name=e0><select><option>o0</select>"
                 "<form><div><p><a href=a.html>a</a><embed name=e1><applet name=c1></applet>"
                 "<select><option>o1</select><input value=v></p></div></form>"
                 "<a href=after.html>c</a><embed name=e2><input value=w>");
    const DocumentNode& document = Top(site);
    const ElementNode& form = *document.forms.vecItems.at(0);
    // Counts how often this very node occurs in the form: 1 for an element inside, 0 for one
    // outside. A 2 would mean that the form lists it twice.
    const auto inForm = [&](const std::shared_ptr<ElementNode>& pNode) {
        return std::count(form.all.vecItems.begin(), form.all.vecItems.end(), pNode);
    };
    ASSERT_EQ(document.links.vecItems.size(), 3u);
    ASSERT_EQ(document.embeds.vecItems.size(), 3u);
    ASSERT_EQ(document.applets.vecItems.size(), 1u);
    // The inputs are listed on the loaded document and not on its node, and those outside a form
    // are among them, so v and w make 2.
    const auto& vecInputs = site.vecDocuments.at(0).vecInputs;
    ASSERT_EQ(vecInputs.size(), 2u);
    EXPECT_EQ(inForm(document.links.vecItems[0]), 0);
    EXPECT_EQ(inForm(document.links.vecItems[1]), 1);
    EXPECT_EQ(inForm(document.links.vecItems[2]), 0);
    EXPECT_EQ(inForm(document.embeds.vecItems[0]), 0);
    EXPECT_EQ(inForm(document.embeds.vecItems[1]), 1);
    EXPECT_EQ(inForm(document.embeds.vecItems[2]), 0);
    EXPECT_EQ(inForm(document.applets.vecItems[0]), 1);
    EXPECT_EQ(inForm(vecInputs[0].pInput), 1);
    EXPECT_EQ(inForm(vecInputs[1].pInput), 0);
    ASSERT_EQ(form.all.vecItems.size(), 8u); // div, p, a, embed, applet, select, option, input
    // Tree order puts the select at 5, after div, p, a, embed and applet, and its option at 6.
    const ElementNode& select = *form.all.vecItems[5];
    EXPECT_EQ(Text(select.strTagName), "SELECT");
    EXPECT_EQ(select.options.vecItems.at(0), form.all.vecItems[6]);
}

// Forms one after another, with elements between them: each form's elements are the nodes of
// the other collections, whichever form came before.
TEST(FormCollectionTest, OneNodePerElementOfFormsInTurn) {
    // The elements between the forms advance the document's collections but belong to no form, so
    // a mix-up of positions carried over from one form to the next would show.
    const auto site = LoadPage("<form><a href=a.html>a</a><input value=x></form>"
                               "<a href=between.html>b</a><input value=y>"
                               "<form><select><option>o</select><a href=c.html>c</a></form>"
                               "<form><embed name=e></form>");
    const DocumentNode& document = Top(site);
    ASSERT_EQ(document.forms.vecItems.size(), 3u);
    ASSERT_EQ(document.links.vecItems.size(), 3u);
    const auto& first = document.forms.vecItems[0]->all.vecItems;
    const auto& second = document.forms.vecItems[1]->all.vecItems;
    const auto& third = document.forms.vecItems[2]->all.vecItems;
    ASSERT_EQ(first.size(), 2u);
    // Select, option and link: the option counts as an element of the form as well as an entry of
    // its select.
    ASSERT_EQ(second.size(), 3u);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(first[0], document.links.vecItems[0]);
    EXPECT_EQ(second[2], document.links.vecItems[2]);
    EXPECT_EQ(second[0]->options.vecItems.at(0), second[1]);
    EXPECT_EQ(third[0], document.embeds.vecItems.at(0));
    const auto& vecInputs = site.vecDocuments.at(0).vecInputs;
    ASSERT_EQ(vecInputs.size(), 2u);
    EXPECT_EQ(vecInputs[0].pInput, first[1]);
    // The input between the forms must be a node of its own, not the first form's input again. Its
    // value y shows that it is the right one; an absent value would compare unequal.
    EXPECT_NE(vecInputs[1].pInput, first[1]);
    EXPECT_TRUE(vecInputs[1].pInput->optValue == u"y");
}

// Inputs: type in lower case with "text" for a missing or unknown one; value and alt null
// when absent, except the "on" of check boxes and radio buttons (the values as each type
// cleans them: input_value_test.cpp).
struct InputCase {
    const char* pszName;
    const char* pszInput;
    const char* pszType;
    // "<null>" stands for no value at all and "" for a value that is present but empty; the two
    // must not be confused.
    const char* pszValue;
    const char* pszAlt;
};

class InputTest : public testing::TestWithParam<InputCase> {};

TEST_P(InputTest, TypeValueAlt) {
    const auto site = LoadPage(std::string("<form>") + GetParam().pszInput + "</form>");
    // The input is the one element in the form, so it is the first of the all-collection. The
    // references stay valid because site lives to the end of the test.
    const ElementNode& input = *Top(site).forms.vecItems.at(0)->all.vecItems.at(0);
    ASSERT_EQ(input.kind, NavmarkBrowser::ElementKind::Input);
    EXPECT_EQ(Text(input.optType), GetParam().pszType);
    EXPECT_EQ(Text(input.optValue), GetParam().pszValue);
    EXPECT_EQ(Text(input.optAlt), GetParam().pszAlt);
}

// An unknown type and one with a blank in front, " radio", both fall back to text. So does email
// in this property, though the form-control interface reports it as email (see the table of
// FormControlTest). "on" stands in for a missing value of a check box or radio button; value="" is
// a value and stays empty.
INSTANTIATE_TEST_SUITE_P(
    Rules, InputTest,
    testing::Values(
        InputCase{"NoType", "<input>", "text", "<null>", "<null>"},
        InputCase{"UpperCaseType", "<input TYPE=TEXT value=Hi>", "text", "Hi", "<null>"},
        InputCase{"MixedCaseType", "<input type=PassWord>", "password", "<null>", "<null>"},
        InputCase{"UnknownType", "<input type=email value=a@b.test>", "text", "a@b.test", "<null>"},
        InputCase{"TypeWithBlanksIsUnknown", "<input type=\" radio\">", "text", "<null>", "<null>"},
        InputCase{"EmptyValueIsAValue", "<input value=\"\">", "text", "", "<null>"},
        InputCase{"ValueUnchanged", "<input value=\"  spaced  \">", "text", "  spaced  ", "<null>"},
        InputCase{"CheckBoxDefaultsOn", "<input type=checkbox>", "checkbox", "on", "<null>"},
        InputCase{"CheckBoxValue", "<input type=checkbox value=news>", "checkbox", "news",
                  "<null>"},
        InputCase{"RadioDefaultsOn", "<input type=Radio>", "radio", "on", "<null>"},
        InputCase{"RadioEmptyValue", "<input type=radio value=\"\">", "radio", "", "<null>"},
        InputCase{"SubmitWithoutValue", "<input type=submit>", "submit", "<null>", "<null>"},
        InputCase{"Button", "<input type=button value=Push>", "button", "Push", "<null>"},
        InputCase{"Reset", "<input type=reset value=Clear>", "reset", "Clear", "<null>"},
        InputCase{"Image", "<input type=image src=go.png alt=Go>", "image", "<null>", "Go"},
        InputCase{"ImageWithoutAlt", "<input type=image src=go.png>", "image", "<null>", "<null>"},
        InputCase{"Hidden", "<input type=hidden value=h>", "hidden", "h", "<null>"},
        InputCase{"File", "<input type=file>", "file", "<null>", "<null>"}),
    NavmarkLoaderTest::CaseName());

// Form controls as today's browsers show them, through the form-control interface: the type,
// the name, the states and the value now. Textareas and buttons answer no input interface, so
// the classic scan passes them over as before.
struct ControlCase {
    const char* pszName;
    const char* pszControl;
    const char* pszType;
    const char* pszNameAttribute;
    // Compared as a whole, so a state that should not be set fails the row just as a missing one
    // does.
    LONG nFlags;
    const char* pszValue;
    // Whether the object answers IHTMLInputElement as well: true for the input elements, false for
    // textareas, buttons and lists.
    bool bInput;
};

class FormControlTest : public testing::TestWithParam<ControlCase> {};

// Walks from the document to the form, its all-collection and the first item, as a COM client
// would, and reads the control through the interface under test.
TEST_P(FormControlTest, TypeNameStatesAndValue) {
    const auto site = LoadPage(std::string("<form>") + GetParam().pszControl + "</form>");
    ComPtr<IHTMLDocument2> pDocument =
        NavmarkEngine::QueryAs<IHTMLDocument2>(site.page.Document().Get(), IID_IHTMLDocument2);
    ComPtr<IHTMLElementCollection> pForms;
    ASSERT_TRUE(Obtained(pDocument->get_forms(pForms.Put()), pForms));
    const auto pForm =
        NavmarkEngine::QueryAs<IHTMLElement>(FetchItem(pForms.Get(), 0).Get(), IID_IHTMLElement);
    // get_all hands out an IDispatch, so the collection interface has to be asked for in a second
    // step.
    ComPtr<IDispatch> pAllDispatch;
    ASSERT_TRUE(Obtained(pForm->get_all(pAllDispatch.Put()), pAllDispatch));
    const auto pAll = NavmarkEngine::QueryAs<IHTMLElementCollection>(pAllDispatch.Get(),
                                                                     IID_IHTMLElementCollection);
    const ComPtr<IDispatch> pItem = FetchItem(pAll.Get(), 0);
    const auto pControl =
        NavmarkEngine::QueryAs<INavmarkFormControl>(pItem.Get(), IID_INavmarkFormControl);
    ASSERT_TRUE(pControl);
    // Reads any of the three string properties. The calling convention is part of the member
    // pointer's type and has to match the interface's methods. Each call uses a fresh OwnedBstr,
    // and a property that yields nothing turns into "<null>", as in the tables.
    const auto text = [&](HRESULT (STDMETHODCALLTYPE INavmarkFormControl::*read)(BSTR*)) {
        OwnedBstr bstr;
        return Obtained((pControl.Get()->*read)(bstr.Put()), bstr)
                   ? NavmarkLoaderTest::Text(WideString(bstr.View()))
                   : std::string("<null>");
    };
    EXPECT_EQ(text(&INavmarkFormControl::get_controlType), GetParam().pszType);
    EXPECT_EQ(text(&INavmarkFormControl::get_name), GetParam().pszNameAttribute);
    EXPECT_EQ(text(&INavmarkFormControl::get_currentValue), GetParam().pszValue);
    // No row expects -1, so a getter that reports S_OK without writing the flags is caught.
    LONG nFlags = -1;
    ASSERT_EQ(pControl->get_flags(&nFlags), S_OK);
    EXPECT_EQ(nFlags, GetParam().nFlags);
    EXPECT_EQ(static_cast<bool>(
                  NavmarkEngine::QueryAs<IHTMLInputElement>(pItem.Get(), IID_IHTMLInputElement)),
              GetParam().bInput);
}

// The HTML parser drops a line break directly after the textarea tag, so its value starts with
// "Line one" and keeps the second break. A missing or unknown type makes a button a submit button
// but an input a text field. Flags combine by OR: the checked and disabled box has both bits, and
// its value is still "on". Lists are told apart by the multiple attribute and give no current
// value here, even with an option in them.
INSTANTIATE_TEST_SUITE_P(
    Rules, FormControlTest,
    testing::Values(
        ControlCase{"Email", "<input type=EMAIL name=m required>", "email", "m",
                    kFormControlRequired, "<null>", true},
        ControlCase{"UnknownType", "<input type=frob value=v>", "text", "<null>", 0, "v", true},
        ControlCase{"CheckedBox", "<input type=checkbox checked disabled>", "checkbox", "<null>",
                    kFormControlChecked | kFormControlDisabled, "on", true},
        ControlCase{"Radio", "<input type=radio name=g value=a checked>", "radio", "g",
                    kFormControlChecked, "a", true},
        ControlCase{"TextArea", "<textarea name=t>\nLine one\nTwo</textarea>", "textarea", "t", 0,
                    "Line one\nTwo", false},
        ControlCase{"ButtonDefaultsToSubmit", "<button>Go</button>", "submit", "<null>", 0,
                    "<null>", false},
        ControlCase{"ButtonOfAnUnknownType", "<button type=frob value=v>Go</button>", "submit",
                    "<null>", 0, "v", false},
        ControlCase{"ResetButton", "<button type=RESET>Clear</button>", "reset", "<null>", 0,
                    "<null>", false},
        ControlCase{"MultipleList", "<select name=s multiple required><option>A</select>",
                    "select-multiple", "s", kFormControlRequired, "<null>", false},
        ControlCase{"List", "<select><option>A</select>", "select-one", "<null>", 0, "<null>",
                    false}),
    NavmarkLoaderTest::CaseName());

// The interface pointers are declared inside the loop, so the second pass fetches the whole chain
// again. The value can be found there only if the write went into the document's node and not just
// into the object it was made through.
TEST(InputTest, PutValueChangesLaterReads) {
    const auto site = LoadPage("<form><input name=q></form>");
    for (const bool bWrite : {true, false}) { // the second pass reads through new objects
        ComPtr<IHTMLDocument2> pDocument;
        ASSERT_TRUE(SUCCEEDED(
            site.page.Document()->QueryInterface(IID_IHTMLDocument2, pDocument.PutVoid())));
        ComPtr<IHTMLElementCollection> pForms;
        ASSERT_TRUE(SUCCEEDED(pDocument->get_forms(pForms.Put())));
        ComPtr<IHTMLElement> pForm;
        ASSERT_TRUE(SUCCEEDED(
            FetchItem(pForms.Get(), 0)->QueryInterface(IID_IHTMLElement, pForm.PutVoid())));
        ComPtr<IDispatch> pAllDispatch;
        ASSERT_TRUE(SUCCEEDED(pForm->get_all(pAllDispatch.Put())));
        ComPtr<IHTMLElementCollection> pAll;
        ASSERT_TRUE(
            SUCCEEDED(pAllDispatch->QueryInterface(IID_IHTMLElementCollection, pAll.PutVoid())));
        ComPtr<IHTMLInputElement> pInput;
        ASSERT_TRUE(SUCCEEDED(
            FetchItem(pAll.Get(), 0)->QueryInterface(IID_IHTMLInputElement, pInput.PutVoid())));
        if (bWrite) {
            OwnedBstr value;
            // The input has no value attribute, so the first read must yield nothing; otherwise
            // the read after the write would prove less.
            EXPECT_FALSE(Obtained(pInput->get_value(value.Put()), value)) << "no value yet";
            const OwnedBstr label = OwnedBstr::Alloc(u"str_a");
            ASSERT_TRUE(SUCCEEDED(pInput->put_value(label.Get())));
        }
        OwnedBstr value;
        ASSERT_TRUE(Obtained(pInput->get_value(value.Put()), value));
        EXPECT_EQ(Text(WideString(value.View())), "str_a");
    }
}

// Drop-down lists: options in tree order, selectedness as browsers compute it, option text
// stripped and collapsed. "*" marks a selected option.
class SelectTest : public testing::TestWithParam<HtmlCase> {};

// A star after an option's text marks it as selected, so one string shows the order, the cleaned
// text and the selection: "A,B*" is two options with the second one selected.
TEST_P(SelectTest, OptionsAndSelectedness) {
    const auto site = LoadPage(std::string("<form>") + GetParam().pszHtml + "</form>");
    const ElementNode& select = *Top(site).forms.vecItems.at(0)->all.vecItems.at(0);
    ASSERT_EQ(select.kind, NavmarkBrowser::ElementKind::Select);
    EXPECT_EQ(Join(
                  select.options,
                  [](const ElementNode& option) {
                      return Text(option.optText) + (option.bSelected ? "*" : "");
                  },
                  ","),
              GetParam().pszExpected);
}

// A one-line list always shows an option: with none marked it takes the first that is not
// disabled, itself or through its optgroup, and with several marked the last one stays. So B and C
// marked give "A,B,C*". A size of 3 makes a list box, which may have nothing selected; size 0
// counts as one line. With multiple, the marks stay as they are written.
INSTANTIATE_TEST_SUITE_P(
    Rules, SelectTest,
    testing::Values(
        HtmlCase{"SingleNoneSelectedTakesFirst", "<select><option>A<option>B</select>", "A*,B"},
        HtmlCase{"SingleSeveralSelectedKeepsLast",
                 "<select><option>A<option selected>B<option selected>C</select>", "A,B,C*"},
        HtmlCase{"SingleOneSelected", "<select><option>A<option selected>B</select>", "A,B*"},
        HtmlCase{"FirstNotDisabled", "<select><option disabled>A<option>B</select>", "A,B*"},
        HtmlCase{"DisabledGroup",
                 "<select><optgroup disabled><option>A</optgroup><option>B</select>", "A,B*"},
        HtmlCase{"ListBoxSelectsNothing", "<select size=3><option>A<option>B</select>", "A,B"},
        HtmlCase{"SizeZeroIsOneLine", "<select size=0><option>A</select>", "A*"},
        HtmlCase{"MultipleKeepsEverySelected",
                 "<select multiple><option selected>A<option>B<option selected>C</select>",
                 "A*,B,C*"},
        HtmlCase{"MultipleNoneSelected", "<select multiple><option>A</select>", "A"},
        HtmlCase{"GroupsAndTextNormalised",
                 "<select><optgroup label=G><option>  Two \n  words </option></optgroup>"
                 "<option>C</select>",
                 "Two words*,C"},
        HtmlCase{"NoOptions", "<select></select>", ""}),
    NavmarkLoaderTest::CaseName());

// Embeds: embed elements; applets: applet and object elements; name from the attribute.
class ObjectCollectionsTest : public testing::TestWithParam<HtmlCase> {};

// The slash is there even when a side is empty, so the string shows which collection an element
// landed in: " / APPLET:clock" has no embeds.
TEST_P(ObjectCollectionsTest, EmbedsThenApplets) {
    const auto site = LoadPage(GetParam().pszHtml);
    const auto describe = [](const ElementNode& element) {
        return Text(element.strTagName) + ":" + Text(element.optName);
    };
    EXPECT_EQ(Join(Top(site).embeds, describe) + " / " + Join(Top(site).applets, describe),
              GetParam().pszExpected);
}

// An embed nested in an object is listed under the embeds while the object still counts among the
// applets. A missing name reads as <null>, an empty one as nothing after the colon.
INSTANTIATE_TEST_SUITE_P(
    Rules, ObjectCollectionsTest,
    testing::Values(
        HtmlCase{"Embeds", "<embed src=a.swf name=movie><embed src=b.swf>",
                 "EMBED:movie | EMBED:<null> / "},
        HtmlCase{"AppletsAndObjects",
                 "<applet code=A.class name=clock></applet><object data=x name=player></object>"
                 "<object data=y></object>",
                 " / APPLET:clock | OBJECT:player | OBJECT:<null>"},
        HtmlCase{"EmbedInsideObject", "<object data=o><embed name=inner></object>",
                 "EMBED:inner / OBJECT:<null>"},
        HtmlCase{"EmptyName", "<embed name=\"\">", "EMBED: / "}),
    NavmarkLoaderTest::CaseName());

class BodyTagTest : public testing::TestWithParam<HtmlCase> {};

TEST_P(BodyTagTest, UpperCaseTagName) {
    const auto site = LoadPage(GetParam().pszHtml);
    // pBody is dereferenced unchecked: the HTML parser makes a body even for an empty page, and in
    // a frameset page the frameset takes its place.
    EXPECT_EQ(Text(Top(site).pBody->strTagName), GetParam().pszExpected);
}

// Text before a frameset opens a body, and the parser then ignores the frameset tag, so the last
// row is an ordinary page.
INSTANTIATE_TEST_SUITE_P(
    Rules, BodyTagTest,
    testing::Values(
        HtmlCase{"Text", "<p>x", "BODY"}, HtmlCase{"Empty", "", "BODY"},
        HtmlCase{"ExplicitBody", "<html><body class=main></body></html>", "BODY"},
        HtmlCase{"Frameset", "<frameset cols=\"50%,50%\"><frame></frameset>", "FRAMESET"},
        HtmlCase{"ContentBeforeFramesetMakesBody", "<p>x</p><frameset></frameset>", "BODY"}),
    NavmarkLoaderTest::CaseName());

// The scan's progress steps: one per link, embed and applet, one per form plus one per
// element of it, in every document whose body is a body.
struct StepsCase {
    const char* pszName;
    const char* pszHtml;
    int nSteps;
};

class ProgressStepsTest : public testing::TestWithParam<StepsCase> {};

TEST_P(ProgressStepsTest, CountedAsTheScanTakesThem) {
    // The loaded site is a temporary, which lives until the count has been taken from it.
    EXPECT_EQ(LoadPage(GetParam().pszHtml).ProgressSteps(), GetParam().nSteps);
}

// FormAndItsElements takes 1 step for the form and 4 for p, input, select and option, 5 in all. An
// empty form still takes its own step. The second row has one each of link, area, embed and
// applet, which makes 4. A frameset page adds nothing itself, and its blank frame has nothing to
// count, so the sum is 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProgressStepsTest,
    testing::Values(
        StepsCase{"Nothing", "<p>text</p>", 0},
        StepsCase{"LinksEmbedsApplets", "<a href=a>a</a><area href=b><embed><applet></applet>", 4},
        StepsCase{"FormAndItsElements", "<form><p><input></p><select><option>x</select></form>", 5},
        StepsCase{"EmptyForm", "<form></form>", 1},
        StepsCase{"FramesetTakesNone", "<frameset><frame src=about:blank></frameset>", 0}),
    NavmarkLoaderTest::CaseName());

} // namespace
