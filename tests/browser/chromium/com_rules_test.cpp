// The Chromium-backed objects keep COM's rules: each answers exactly the interfaces of its
// kind, counts its references, refuses null out-parameters and positions out of range, and
// fails cleanly (never crashes) once the browser is gone.
#include "chromium_test_support.h"
#include "com/collection_access.h"
#include "com/owned_bstr.h"

using NavmarkEngine::ComPtr;
using NavmarkEngine::FetchItem;
using NavmarkEngine::MakeIndexVariant;
using NavmarkEngine::OwnedBstr;
using NavmarkEngine::QueryAs;
using NavmarkEngine::ReadLength;

namespace NavmarkChromiumTest {
namespace {

// Uses the objects of a Chromium-backed browser as a COM client would, and checks their answers to
// interface queries, reference counting and bad arguments. Before each test the fixture opens one
// page and holds its document; the tests reach links, forms and other elements from there through
// collections. The expected positions, counts and texts rest on the content of rules.html, so an
// element added to that page can shift them. The last test destroys the browser while it still
// holds interfaces.
struct InterfaceName {
    const IID* pIid;
    const char* pszName;
};

// Answered returns names in the order of this table, and an interface that is not listed here goes
// unnoticed by the tests.
const InterfaceName kElementInterfaces[] = {{&IID_IHTMLAnchorElement, "IHTMLAnchorElement"},
                                            {&IID_IHTMLInputElement, "IHTMLInputElement"},
                                            {&IID_IHTMLSelectElement, "IHTMLSelectElement"},
                                            {&IID_IHTMLOptionElement, "IHTMLOptionElement"},
                                            {&IID_IHTMLEmbedElement, "IHTMLEmbedElement"},
                                            {&IID_IHTMLObjectElement, "IHTMLObjectElement"},
                                            {&IID_IHTMLDocument2, "IHTMLDocument2"},
                                            {&IID_IWebBrowser2, "IWebBrowser2"}};

// The element interfaces the object answers besides IUnknown, IDispatch and IHTMLElement.
std::vector<std::string> Answered(IUnknown* pObject) {
    std::vector<std::string> vecNames;
    for (const InterfaceName& name : kElementInterfaces) {
        // Every COM interface starts with IUnknown's methods, so whichever interface is asked for
        // can be held as IUnknown. Only null or not null counts here.
        if (QueryAs<IUnknown>(pObject, *name.pIid)) {
            vecNames.push_back(name.pszName);
        }
    }
    return vecNames;
}

class ComRulesTest : public ChromiumTest {
protected:
    void SetUp() override {
        ChromiumTest::SetUp();
        // A skip in the base SetUp returns from that function alone; without this check the code
        // below would run in a skipped test.
        if (IsSkipped()) {
            return;
        }
        Browser().Open((PagesFolder() / "rules.html").string());
        m_pUnknown = Browser().Document();
        m_pDocument = QueryAs<IHTMLDocument2>(m_pUnknown.Get(), IID_IHTMLDocument2);
        ASSERT_TRUE(m_pDocument);
    }
    void TearDown() override {
        // Members of the fixture live until its destructor, which runs after TearDown, so they are
        // released by hand before the base class tears down.
        m_pDocument.Reset();
        m_pUnknown.Reset();
        ChromiumTest::TearDown();
    }

    ComPtr<IHTMLElementCollection>
    Collection(HRESULT (IHTMLDocument2::*get)(IHTMLElementCollection**)) {
        ComPtr<IHTMLElementCollection> pCollection;
        // The getter comes as a pointer to member, so one helper serves links, forms, embeds and
        // applets. A failure is recorded with EXPECT because ASSERT cannot return from a function
        // that has a result.
        EXPECT_EQ((m_pDocument.Get()->*get)(pCollection.Put()), S_OK);
        return pCollection;
    }

    ComPtr<IUnknown> m_pUnknown;
    ComPtr<IHTMLDocument2> m_pDocument;
};

TEST_F(ComRulesTest, EachObjectAnswersTheInterfacesOfItsKind) {
    EXPECT_EQ(Answered(m_pDocument.Get()), std::vector<std::string>{"IHTMLDocument2"});
    EXPECT_EQ(Answered(Browser().Browser().Get()), std::vector<std::string>{"IWebBrowser2"});

    const auto pLinks = Collection(&IHTMLDocument2::get_links);
    EXPECT_EQ(Answered(FetchItem(pLinks.Get(), 0).Get()),
              std::vector<std::string>{"IHTMLAnchorElement"});
    // An area is a link but no anchor element.
    EXPECT_EQ(ReadLength(pLinks.Get()), 6);
    EXPECT_TRUE(Answered(FetchItem(pLinks.Get(), 5).Get()).empty());

    const auto pForms = Collection(&IHTMLDocument2::get_forms);
    const auto pForm = QueryAs<IHTMLElement>(FetchItem(pForms.Get(), 0).Get(), IID_IHTMLElement);
    ASSERT_TRUE(pForm);
    ComPtr<IDispatch> pAllDispatch;
    // The form's elements are handed out as a plain IDispatch, so the collection interface has to
    // be queried for separately.
    ASSERT_EQ(pForm->get_all(pAllDispatch.Put()), S_OK);
    const auto pAll =
        QueryAs<IHTMLElementCollection>(pAllDispatch.Get(), IID_IHTMLElementCollection);
    ASSERT_TRUE(pAll);
    EXPECT_EQ(Answered(FetchItem(pAll.Get(), 0).Get()),
              std::vector<std::string>{"IHTMLInputElement"});
    // The collection runs in document order, so the select at 12 is directly followed by its first
    // option at 13.
    EXPECT_EQ(Answered(FetchItem(pAll.Get(), 12).Get()),
              std::vector<std::string>{"IHTMLSelectElement"});
    EXPECT_EQ(Answered(FetchItem(pAll.Get(), 13).Get()),
              std::vector<std::string>{"IHTMLOptionElement"});

    EXPECT_EQ(Answered(FetchItem(Collection(&IHTMLDocument2::get_embeds).Get(), 0).Get()),
              std::vector<std::string>{"IHTMLEmbedElement"});
    EXPECT_EQ(Answered(FetchItem(Collection(&IHTMLDocument2::get_applets).Get(), 1).Get()),
              std::vector<std::string>{"IHTMLObjectElement"});
}

TEST_F(ComRulesTest, IdentityAndReferenceCountsFollowComRules) {
    const auto pLinks = Collection(&IHTMLDocument2::get_links);
    const ComPtr<IDispatch> pItem = FetchItem(pLinks.Get(), 0);
    const auto pAnchor = QueryAs<IHTMLAnchorElement>(pItem.Get(), IID_IHTMLAnchorElement);
    // COM promises equal pointers only for queries for IID_IUnknown. The question is therefore put
    // through two different interfaces, whose own pointers may differ.
    const auto pIdentity1 = QueryAs<IUnknown>(pItem.Get(), IID_IUnknown);
    const auto pIdentity2 = QueryAs<IUnknown>(pAnchor.Get(), IID_IUnknown);
    EXPECT_EQ(pIdentity1.Get(), pIdentity2.Get());
    // Four smart pointers hold the object: pItem, pAnchor, pIdentity1 and pIdentity2. AddRef thus
    // gives 5 and Release 4; one more ComPtr to it above, or a reference kept by the collection,
    // would change both numbers.
    EXPECT_EQ(pItem->AddRef(), 5u);
    EXPECT_EQ(pItem->Release(), 4u);
    // Points at itself to start out non-null, so the null found later must have been written by
    // the failed query.
    void* pNothing = &pNothing;
    EXPECT_EQ(pItem->QueryInterface(IID_IHTMLInputElement, &pNothing), E_NOINTERFACE);
    EXPECT_EQ(pNothing, nullptr);
    EXPECT_EQ(pItem->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ComRulesTest, NullOutParametersAndBadPositionsAreRefused) {
    EXPECT_EQ(m_pDocument->get_body(nullptr), E_POINTER);
    EXPECT_EQ(m_pDocument->get_links(nullptr), E_POINTER);
    EXPECT_EQ(m_pDocument->get_frames(nullptr), E_POINTER);
    const auto pLinks = Collection(&IHTMLDocument2::get_links);
    EXPECT_EQ(pLinks->get_length(nullptr), E_POINTER);
    // The page has six links, at 0 to 5: -1 lies just before the first and 6 just past the last.
    for (const LONG nPosition : {-1, 6, 1000}) {
        IDispatch* pItem = reinterpret_cast<IDispatch*>(&pItem);
        EXPECT_EQ(pLinks->item(MakeIndexVariant(nPosition), MakeIndexVariant(0), &pItem),
                  E_INVALIDARG)
            << nPosition;
        EXPECT_EQ(pItem, nullptr);
    }
    // VariantInit leaves the type VT_EMPTY, which is neither a number nor a name to look up.
    VARIANT varName;
    VariantInit(&varName);
    IDispatch* pItem = nullptr;
    EXPECT_EQ(pLinks->item(varName, MakeIndexVariant(0), &pItem), E_INVALIDARG);
    ComPtr<IHTMLFramesCollection2> pFrames;
    ASSERT_EQ(m_pDocument->get_frames(pFrames.Put()), S_OK);
    VARIANT varIndex = MakeIndexVariant(0);
    VARIANT varResult;
    EXPECT_EQ(pFrames->item(&varIndex, &varResult), E_INVALIDARG);
    // The caller never set varResult, so a refused call must itself mark the result as empty.
    EXPECT_EQ(V_VT(&varResult), VT_EMPTY);
}

TEST_F(ComRulesTest, StringsAreHandedOutAsBrowserStrings) {
    ComPtr<IHTMLElement> pBody;
    ASSERT_EQ(m_pDocument->get_body(pBody.Put()), S_OK);
    OwnedBstr bstrTag;
    ASSERT_EQ(pBody->get_tagName(bstrTag.Put()), S_OK);
    EXPECT_EQ(bstrTag.View(), WideStringView(u"BODY"));
    // The body's text is not part of the model: it is read from the live page.
    OwnedBstr bstrText;
    ASSERT_EQ(pBody->get_innerText(bstrText.Put()), S_OK);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this line.
    EXPECT_EQ(Narrow(bstrText.View()).rfind("Links\r\n", 0), 0u) << Narrow(bstrText.View());
}

TEST_F(ComRulesTest, ObjectsThatOutliveTheBrowserFailCleanly) {
    const auto pLinks = Collection(&IHTMLDocument2::get_links);
    const ComPtr<IDispatch> pItem = FetchItem(pLinks.Get(), 0);
    const auto pForms = Collection(&IHTMLDocument2::get_forms);
    const ComPtr<IDispatch> pFormItem = FetchItem(pForms.Get(), 0);
    const auto pForm = QueryAs<IHTMLElement>(pFormItem.Get(), IID_IHTMLElement);
    // Fetched while the browser still exists, since Browser() has nothing to refer to after the
    // reset.
    const ComPtr<IUnknown> pBrowserObject = Browser().Browser();
    const auto pWebBrowser = QueryAs<IWebBrowser2>(pBrowserObject.Get(), IID_IWebBrowser2);
    m_pBrowser.reset();

    // What the model holds is still answered; what needs the page fails.
    const auto pElement = QueryAs<IHTMLElement>(pItem.Get(), IID_IHTMLElement);
    OwnedBstr bstrText;
    EXPECT_EQ(pElement->get_innerText(bstrText.Put()), S_OK);
    EXPECT_EQ(bstrText.View(), WideStringView(u"Plain link"));
    OwnedBstr bstrFormText;
    // Unlike the link's text, a form's text is not held in the model, so the call needs the page
    // and leaves the string empty.
    EXPECT_EQ(pForm->get_innerText(bstrFormText.Put()), E_FAIL);
    EXPECT_FALSE(bstrFormText);
    const OwnedBstr bstrStatus = OwnedBstr::Alloc(u"status");
    EXPECT_EQ(pWebBrowser->put_StatusText(bstrStatus.Get()), E_FAIL);
}

} // namespace
} // namespace NavmarkChromiumTest
