// The in-memory browser keeps COM's rules: interfaces by element kind, identity, reference
// counts and string ownership.
#include "browser/memory/accounting.h"
#include "browser/memory/page.h"
#include "com/collection_access.h"
#include "com/owned_bstr.h"
#include "navmark_platform/bstr_account.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using NavmarkEngine::ComPtr;
using NavmarkEngine::FetchItem;
using NavmarkEngine::MakeIndexVariant;
using NavmarkEngine::OwnedBstr;
using NavmarkEngine::OwnedVariant;
using NavmarkEngine::QueryAs;

namespace {

using NavmarkBrowser::ElementKind;

// The loop in AnswersExactlyItsOwn compares these entries by pointer and not by GUID value, so a
// KindCase has to take the address of the same IID object that stands here. An interface missing
// from this table goes unchecked for every kind.
const IID* const kElementInterfaces[] = {&IID_IHTMLAnchorElement, &IID_IHTMLInputElement,
                                         &IID_IHTMLSelectElement, &IID_IHTMLOptionElement,
                                         &IID_IHTMLEmbedElement,  &IID_IHTMLObjectElement};

// A null pIid matches no entry of kElementInterfaces, which makes the test expect a refusal for
// all six of them.
struct KindCase {
    ElementKind kind;
    const IID* pIid; // the one element interface it answers besides IHTMLElement, or null
};

class InterfacesByKind : public testing::TestWithParam<KindCase> {};

// Reaches one element of the given kind as a client would, through get_links and item 0, then asks
// it for each interface in the table.
TEST_P(InterfacesByKind, AnswersExactlyItsOwn) {
    NavmarkBrowser::Page page;
    // The node goes into vecItems directly instead of through AddLink, so that a Form or an Option
    // can stand among the links too. What the item answers then depends on its kind and not on the
    // collection it came from.
    page.Top().links.vecItems.push_back(
        std::make_shared<NavmarkBrowser::ElementNode>(GetParam().kind, OLESTR("X")));
    const auto pDocument = QueryAs<IHTMLDocument2>(page.Document().Get(), IID_IHTMLDocument2);
    ComPtr<IHTMLElementCollection> pLinks;
    ASSERT_EQ(pDocument->get_links(pLinks.Put()), S_OK);
    const ComPtr<IDispatch> pItem = FetchItem(pLinks.Get(), 0);
    ASSERT_TRUE(pItem);
    EXPECT_TRUE(QueryAs<IHTMLElement>(pItem.Get(), IID_IHTMLElement));
    EXPECT_FALSE(QueryAs<IHTMLDocument2>(pItem.Get(), IID_IHTMLDocument2));
    for (const IID* pIid : kElementInterfaces) {
        // Both sides are bools. For Anchor the first entry must compare true with true and the
        // other five false with false; for Generic all six must be refused. IUnknown is just a
        // carrier for the result here, as the test looks at nothing but whether the pointer is
        // null.
        EXPECT_EQ(static_cast<bool>(QueryAs<IUnknown>(pItem.Get(), *pIid)),
                  pIid == GetParam().pIid);
    }
}

INSTANTIATE_TEST_SUITE_P(Browser, InterfacesByKind,
                         testing::Values(KindCase{ElementKind::Generic, nullptr},
                                         KindCase{ElementKind::Form, nullptr},
                                         KindCase{ElementKind::Anchor, &IID_IHTMLAnchorElement},
                                         KindCase{ElementKind::Input, &IID_IHTMLInputElement},
                                         KindCase{ElementKind::Select, &IID_IHTMLSelectElement},
                                         KindCase{ElementKind::Option, &IID_IHTMLOptionElement},
                                         KindCase{ElementKind::Embed, &IID_IHTMLEmbedElement},
                                         KindCase{ElementKind::Object, &IID_IHTMLObjectElement}));

// COM promises one fixed pointer per object for IID_IUnknown alone; pointers to other interfaces
// of the same object may differ. That is why identity is compared here after a query for IUnknown
// from each side.
TEST(ComRules, QueryInterfaceIdentityAndRefusal) {
    NavmarkBrowser::Page page;
    page.Top().AddForm().AddInput(OLESTR("text"));
    const ComPtr<IUnknown> pUnknown = page.Document();
    const auto pDocument = QueryAs<IHTMLDocument2>(pUnknown.Get(), IID_IHTMLDocument2);
    const auto pDispatch = QueryAs<IDispatch>(pDocument.Get(), IID_IDispatch);
    const auto pIdentity1 = QueryAs<IUnknown>(pDispatch.Get(), IID_IUnknown);
    const auto pIdentity2 = QueryAs<IUnknown>(pDocument.Get(), IID_IUnknown);
    EXPECT_EQ(pIdentity1.Get(), pIdentity2.Get());
    // Document() itself must hand out the identity pointer, not another interface of the document
    // that merely converts to IUnknown.
    EXPECT_EQ(pIdentity1.Get(), pUnknown.Get());

    // Starting from a value other than null shows that the refusal writes null over it. From a
    // null start the check would pass even if QueryInterface left the parameter alone.
    void* pv = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(pDocument->QueryInterface(IID_IHTMLWindow2, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    // The document lacks IHTMLWindow2 as well, so E_POINTER in place of E_NOINTERFACE shows that
    // the missing out pointer takes precedence.
    EXPECT_EQ(pDocument->QueryInterface(IID_IHTMLWindow2, nullptr), E_POINTER);

    // An input's element and input interfaces are one object.
    ComPtr<IHTMLElementCollection> pForms;
    pDocument->get_forms(pForms.Put());
    const auto pForm = QueryAs<IHTMLElement>(FetchItem(pForms.Get(), 0).Get(), IID_IHTMLElement);
    // get_all hands its collection out as IDispatch, so one more query is needed before items can
    // be fetched from it.
    ComPtr<IDispatch> pAllDispatch;
    ASSERT_EQ(pForm->get_all(pAllDispatch.Put()), S_OK);
    const auto pAll =
        QueryAs<IHTMLElementCollection>(pAllDispatch.Get(), IID_IHTMLElementCollection);
    const ComPtr<IDispatch> pInputItem = FetchItem(pAll.Get(), 0);
    const auto pInput = QueryAs<IHTMLInputElement>(pInputItem.Get(), IID_IHTMLInputElement);
    // One side starts from IHTMLInputElement, the other from the IDispatch that the collection
    // gave. The temporary pointers live until the whole expression ends, so both references are
    // still held while the addresses are compared.
    EXPECT_EQ(QueryAs<IUnknown>(pInput.Get(), IID_IUnknown).Get(),
              QueryAs<IUnknown>(pInputItem.Get(), IID_IUnknown).Get());
}

// The counts are totals over all live objects, not per page, so these exact numbers hold only if
// nothing else is alive when the test starts. The page model itself adds nothing to them.
TEST(ComRules, ReferenceCountsAndObjectLifetime) {
    NavmarkBrowser::Page page;
    ComPtr<IUnknown> pDocument = page.Document();
    EXPECT_EQ(NavmarkBrowser::LiveObjectCount(), 1u);
    EXPECT_EQ(NavmarkBrowser::LiveReferenceCount(), 1u);
    // This AddRef bypasses ComPtr and needs the Release below. Without it, Reset would leave one
    // reference behind and the object would stay alive.
    EXPECT_EQ(pDocument->AddRef(), 2u);
    EXPECT_EQ(NavmarkBrowser::LiveReferenceCount(), 2u);
    EXPECT_EQ(pDocument->Release(), 1u);
    {
        // A successful query adds a reference to the document, raising the total from 1 to 2.
        // Leaving the block gives it back, which the zero at the end relies on.
        const auto pDocument2 = QueryAs<IHTMLDocument2>(pDocument.Get(), IID_IHTMLDocument2);
        EXPECT_EQ(NavmarkBrowser::LiveReferenceCount(), 2u);
    }
    // The page is still in scope when the counts reach zero, so it holds no counted reference to
    // the document it handed out.
    pDocument.Reset();
    EXPECT_EQ(NavmarkBrowser::LiveObjectCount(), 0u);
    EXPECT_EQ(NavmarkBrowser::LiveReferenceCount(), 0u);
}

TEST(ComRules, LiveObjectsAreListedWithTheirDescriptionsUntilReleased) {
    NavmarkBrowser::Page page;
    page.Top().AddLink(OLESTR("first"), OLESTR("h1"));
    page.Top().AddLink(OLESTR("second"), OLESTR("h2"));
    // The pointer from Document() is a temporary released at the end of this statement. Just the
    // queried reference remains, hence the single reference in the listing.
    const auto pDocument = QueryAs<IHTMLDocument2>(page.Document().Get(), IID_IHTMLDocument2);
    ComPtr<IHTMLElementCollection> pLinks;
    ASSERT_EQ(pDocument->get_links(pLinks.Put()), S_OK);
    ComPtr<IDispatch> pFirst = FetchItem(pLinks.Get(), 0);
    ComPtr<IDispatch> pSecond = FetchItem(pLinks.Get(), 1);
    // Sorting frees the test from the order in which live objects are reported. The expected lists
    // below must therefore be in sorted order: document, element, links.
    const auto listed = [] {
        std::vector<std::string> vecLines = NavmarkBrowser::DescribeLiveObjects();
        std::sort(vecLines.begin(), vecLines.end());
        return vecLines;
    };
    // Four objects: the document, the links collection and the two fetched anchors.
    EXPECT_EQ(NavmarkBrowser::LiveObjectCount(), 4u);
    // The document shows one reference although the collection made from it is alive, and so do
    // both elements: the objects hold no counted references to each other. The two spaces after
    // "document" belong to the compared text.
    EXPECT_EQ(listed(), (std::vector<std::string>{"document  (1 references)",
                                                  "element A 'first' (1 references)",
                                                  "element A 'second' (1 references)",
                                                  "links of document  (1 references)"}));
    // Released out of the order they were made: the listing forgets exactly the released one.
    pFirst.Reset();
    EXPECT_EQ(listed(), (std::vector<std::string>{"document  (1 references)",
                                                  "element A 'second' (1 references)",
                                                  "links of document  (1 references)"}));
    pSecond.Reset();
    pLinks.Reset();
    EXPECT_EQ(listed(), (std::vector<std::string>{"document  (1 references)"}));
}

// The links are asked for after the page is gone, so the document has to keep what it needs of the
// model alive by itself.
TEST(ComRules, ObjectsOutliveThePageSafely) {
    ComPtr<IUnknown> pDocument;
    {
        NavmarkBrowser::Page page;
        page.Top().AddLink(OLESTR("kept"), OLESTR("h"));
        pDocument = page.Document();
    }
    const auto pDocument2 = QueryAs<IHTMLDocument2>(pDocument.Get(), IID_IHTMLDocument2);
    ComPtr<IHTMLElementCollection> pLinks;
    ASSERT_EQ(pDocument2->get_links(pLinks.Put()), S_OK);
    LONG nLength = 0;
    EXPECT_EQ(pLinks->get_length(&nLength), S_OK);
    EXPECT_EQ(nLength, 1);
}

TEST(ComRules, StringsHandedOutBelongToTheCaller) {
    NavmarkBrowser::Page page;
    // Keeping a reference to the model's node lets the test read and change the value without
    // going through the COM interface.
    NavmarkBrowser::ElementNode& input = page.Top().AddForm().AddInput(OLESTR("text"), OLESTR("v"));
    const auto pDocument = QueryAs<IHTMLDocument2>(page.Document().Get(), IID_IHTMLDocument2);
    ComPtr<IHTMLElementCollection> pForms;
    pDocument->get_forms(pForms.Put());
    const auto pForm = QueryAs<IHTMLElement>(FetchItem(pForms.Get(), 0).Get(), IID_IHTMLElement);
    ComPtr<IDispatch> pAllDispatch;
    pForm->get_all(pAllDispatch.Put());
    const auto pAll =
        QueryAs<IHTMLElementCollection>(pAllDispatch.Get(), IID_IHTMLElementCollection);
    const auto pInput =
        QueryAs<IHTMLInputElement>(FetchItem(pAll.Get(), 0).Get(), IID_IHTMLInputElement);

    // Taken after all the navigation, as a baseline: the checks below look at differences, so
    // strings that are already alive don't matter.
    const auto nLive = NavmarkPlatform::GetBstrAccount().nLive;
    OwnedBstr bstrValue;
    ASSERT_EQ(pInput->get_value(bstrValue.Put()), S_OK);
    EXPECT_EQ(bstrValue.View(), OLESTR("v"));
    // One read creates exactly one string, and Reset brings the count back to the baseline. A
    // getter that kept a second copy, or handed out a string it still owned, would break one of
    // the two checks.
    EXPECT_EQ(NavmarkPlatform::GetBstrAccount().nLive, nLive + 1);
    bstrValue.Reset();
    EXPECT_EQ(NavmarkPlatform::GetBstrAccount().nLive, nLive);

    // A written value changes what later reads return, and the caller keeps its string.
    const OwnedBstr bstrNew = OwnedBstr::Alloc(OLESTR("written"));
    // An input BSTR stays the caller's, so put_value has to copy the characters. Had it freed the
    // string, IsLiveBstr would fail, and bstrNew would free it a second time at the end of the
    // test.
    EXPECT_EQ(pInput->put_value(bstrNew.Get()), S_OK);
    EXPECT_TRUE(NavmarkPlatform::IsLiveBstr(bstrNew.Get()));
    OwnedBstr bstrRead;
    pInput->get_value(bstrRead.Put());
    EXPECT_EQ(bstrRead.View(), OLESTR("written"));
    EXPECT_EQ(input.optValue, OLESTR("written"));
    // The initial "v" given to AddInput is no write, so the record holds just the one put_value.
    ASSERT_EQ(page.WrittenValues().size(), 1u);

    // No value reads as a null string.
    input.optValue.reset();
    OwnedBstr bstrNone;
    EXPECT_EQ(pInput->get_value(bstrNone.Put()), S_OK);
    EXPECT_FALSE(bstrNone);
}

TEST(ComRules, CollectionLookupTakesAPositionAndZero) {
    NavmarkBrowser::Page page;
    page.Top().AddLink(OLESTR("a"), OLESTR("h"));
    const auto pDocument = QueryAs<IHTMLDocument2>(page.Document().Get(), IID_IHTMLDocument2);
    ComPtr<IHTMLElementCollection> pLinks;
    pDocument->get_links(pLinks.Put());
    ComPtr<IDispatch> pItem;
    // With one link, position 1 is already past the end and is refused with an error, not answered
    // by S_OK with null.
    EXPECT_EQ(pLinks->item(MakeIndexVariant(1), MakeIndexVariant(0), pItem.Put()), E_INVALIDARG);
    EXPECT_FALSE(pItem);
    // The position is valid here; the second argument alone causes the refusal. The call after it,
    // with two zeros, shows that the same collection does answer.
    EXPECT_EQ(pLinks->item(MakeIndexVariant(0), MakeIndexVariant(1), pItem.Put()), E_INVALIDARG);
    EXPECT_EQ(pLinks->item(MakeIndexVariant(0), MakeIndexVariant(0), pItem.Put()), S_OK);
    EXPECT_TRUE(pItem);
}

TEST(ComRules, FramesHandOutWindowsThatRefuseOtherDomains) {
    NavmarkBrowser::Page page;
    // The order of adding sets the index: frame 0 opens its document, frame 1 refuses it. The
    // loop's conditions on i depend on this.
    page.Top().AddFrame();
    page.Top().AddRefusedFrame();
    const auto pDocument = QueryAs<IHTMLDocument2>(page.Document().Get(), IID_IHTMLDocument2);
    ComPtr<IHTMLFramesCollection2> pFrames;
    ASSERT_EQ(pDocument->get_frames(pFrames.Put()), S_OK);
    LONG nFrames = 0;
    pFrames->get_length(&nFrames);
    ASSERT_EQ(nFrames, 2);
    for (LONG i = 0; i < 2; ++i) {
        VARIANT varIndex = MakeIndexVariant(i);
        OwnedVariant varResult;
        ASSERT_EQ(pFrames->item(&varIndex, varResult.Ptr()), S_OK);
        // V_DISPATCH reads a union member that is valid for VT_DISPATCH alone, so a wrong type has
        // to stop the test before the next line.
        ASSERT_EQ(V_VT(varResult.Ptr()), VT_DISPATCH);
        const auto pWindow = QueryAs<IHTMLWindow2>(V_DISPATCH(varResult.Ptr()), IID_IHTMLWindow2);
        ASSERT_TRUE(pWindow);
        ComPtr<IHTMLDocument2> pFrameDocument;
        // A refused frame still gives its window. The refusal comes at get_document, with
        // E_ACCESSDENIED and a pointer that stays null.
        EXPECT_EQ(pWindow->get_document(pFrameDocument.Put()), i == 0 ? S_OK : E_ACCESSDENIED);
        EXPECT_EQ(static_cast<bool>(pFrameDocument), i == 0);
    }
}

} // namespace
