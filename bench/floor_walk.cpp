#include "bench/floor_walk.h"

#include "engine/collection_access.h"
#include "engine/com_ptr.h"
#include "engine/owned_bstr.h"
#include "engine/owned_variant.h"
#include "engine/wide_string.h"

namespace NavmarkBench {

namespace {

class Walker {
public:
    Walker(IUnknown* pBrowser, int nMaxItems) : m_nMaxItems(nMaxItems) {
        if (pBrowser != nullptr) {
            m_pBrowser = QueryAs<IWebBrowser2>(pBrowser, IID_IWebBrowser2);
        }
    }

    void Document(IHTMLDocument2* pDocument) {
        {
            ComPtr<IHTMLElement> pBody;
            OwnedBstr bstrTag;
            if (Obtained(pDocument->get_body(pBody.Put()), pBody) &&
                Obtained(pBody->get_tagName(bstrTag.Put()), bstrTag) &&
                bstrTag.View() == WideStringView(u"BODY")) {
                Contents(pDocument);
            }
        }
        Frames(pDocument);
    }

    std::int64_t Steps() const { return m_nSteps; }

private:
    void Contents(IHTMLDocument2* pDocument) {
        {
            ComPtr<IHTMLElementCollection> pLinks;
            if (Obtained(pDocument->get_links(pLinks.Put()), pLinks)) {
                Links(pLinks.Get());
            }
        }
        {
            ComPtr<IHTMLElementCollection> pForms;
            if (Obtained(pDocument->get_forms(pForms.Put()), pForms)) {
                Forms(pForms.Get());
            }
        }
        {
            ComPtr<IHTMLElementCollection> pEmbeds;
            if (Obtained(pDocument->get_embeds(pEmbeds.Put()), pEmbeds)) {
                Named<IHTMLEmbedElement>(pEmbeds.Get(), IID_IHTMLEmbedElement);
            }
        }
        {
            ComPtr<IHTMLElementCollection> pApplets;
            if (Obtained(pDocument->get_applets(pApplets.Put()), pApplets)) {
                Named<IHTMLObjectElement>(pApplets.Get(), IID_IHTMLObjectElement);
            }
        }
    }

    void Links(IHTMLElementCollection* pLinks) {
        const LONG nLinks = ReadLength(pLinks);
        for (LONG i = 0; i < nLinks; ++i) {
            const ComPtr<IDispatch> pItem = FetchItem(pLinks, i);
            if (const auto pElement = QueryAs<IHTMLElement>(pItem.Get(), IID_IHTMLElement)) {
                OwnedBstr bstrText;
                if (!Obtained(pElement->get_innerText(bstrText.Put()), bstrText)) {
                    if (const auto pAnchor =
                            QueryAs<IHTMLAnchorElement>(pElement.Get(), IID_IHTMLAnchorElement)) {
                        OwnedBstr bstrHref;
                        Obtained(pAnchor->get_href(bstrHref.Put()), bstrHref);
                    }
                }
            }
            Step();
        }
    }

    void Forms(IHTMLElementCollection* pForms) {
        const LONG nForms = ReadLength(pForms);
        for (LONG iForm = 0; iForm < nForms; ++iForm) {
            Form(pForms, iForm);
            Step();
        }
    }

    void Form(IHTMLElementCollection* pForms, LONG iForm) {
        const ComPtr<IDispatch> pItem = FetchItem(pForms, iForm);
        const auto pForm = QueryAs<IHTMLElement>(pItem.Get(), IID_IHTMLElement);
        if (!pForm) {
            return;
        }
        ComPtr<IDispatch> pAllDispatch;
        if (!Obtained(pForm->get_all(pAllDispatch.Put()), pAllDispatch)) {
            return;
        }
        const auto pAll =
            QueryAs<IHTMLElementCollection>(pAllDispatch.Get(), IID_IHTMLElementCollection);
        if (!pAll) {
            return;
        }
        const LONG nElements = ReadLength(pAll.Get());
        for (LONG iElem = 0; iElem < nElements; ++iElem) {
            const ComPtr<IDispatch> pElement = FetchItem(pAll.Get(), iElem);
            if (pElement) {
                if (const auto pInput =
                        QueryAs<IHTMLInputElement>(pElement.Get(), IID_IHTMLInputElement)) {
                    Input(pInput.Get());
                }
                if (const auto pSelect =
                        QueryAs<IHTMLSelectElement>(pElement.Get(), IID_IHTMLSelectElement)) {
                    Select(pSelect.Get());
                }
            }
            Step();
        }
    }

    static void Input(IHTMLInputElement* pInput) {
        OwnedBstr bstrType;
        if (!Obtained(pInput->get_type(bstrType.Put()), bstrType)) {
            return;
        }
        const WideStringView wstrType = bstrType.View();
        OwnedBstr bstrValue;
        if (wstrType == u"text") {
            if (!Obtained(pInput->get_value(bstrValue.Put()), bstrValue)) {
                // A string handed to the browser is a new BSTR, freed after the call.
                const OwnedBstr bstrLabel = OwnedBstr::Alloc(u"str_a");
                pInput->put_value(bstrLabel.Get());
            }
        } else if (wstrType == u"reset" || wstrType == u"button" || wstrType == u"submit" ||
                   wstrType == u"checkbox" || wstrType == u"radio") {
            Obtained(pInput->get_value(bstrValue.Put()), bstrValue);
        } else if (wstrType == u"image") {
            Obtained(pInput->get_alt(bstrValue.Put()), bstrValue);
        }
    }

    static void Select(IHTMLSelectElement* pSelect) {
        const LONG nOptions = ReadLength(pSelect);
        for (LONG i = 0; i < nOptions; ++i) {
            const ComPtr<IDispatch> pItem = FetchItem(pSelect, i);
            const auto pOption = QueryAs<IHTMLOptionElement>(pItem.Get(), IID_IHTMLOptionElement);
            VARIANT_BOOL bSelected = VARIANT_FALSE;
            if (pOption && SUCCEEDED(pOption->get_selected(&bSelected)) && bSelected != 0) {
                OwnedBstr bstrText;
                Obtained(pOption->get_text(bstrText.Put()), bstrText);
            }
        }
    }

    template <class Element>
    void Named(IHTMLElementCollection* pCollection, REFIID riidElement) {
        LONG nEntries = 0;
        if (FAILED(pCollection->get_length(&nEntries))) {
            return;
        }
        for (LONG i = 0; i < nEntries; ++i) {
            {
                const ComPtr<IDispatch> pItem = FetchItem(pCollection, i);
                if (const auto pElement = QueryAs<Element>(pItem.Get(), riidElement)) {
                    OwnedBstr bstrName;
                    Obtained(pElement->get_name(bstrName.Put()), bstrName);
                }
            }
            Step();
        }
    }

    void Frames(IHTMLDocument2* pDocument) {
        ComPtr<IHTMLFramesCollection2> pFrames;
        if (!Obtained(pDocument->get_frames(pFrames.Put()), pFrames)) {
            return;
        }
        LONG nFrames = 0;
        if (FAILED(pFrames->get_length(&nFrames))) {
            return;
        }
        for (LONG i = 0; i < nFrames; ++i) {
            ComPtr<IHTMLWindow2> pWindow;
            {
                VARIANT varIndex = MakeIndexVariant(i);
                OwnedVariant varResult;
                if (FAILED(pFrames->item(&varIndex, varResult.Ptr()))) {
                    varResult.Abandon();
                    continue;
                }
                if (V_VT(varResult.Ptr()) == VT_DISPATCH && V_DISPATCH(varResult.Ptr())) {
                    pWindow = QueryAs<IHTMLWindow2>(V_DISPATCH(varResult.Ptr()), IID_IHTMLWindow2);
                }
            }
            ComPtr<IHTMLDocument2> pFrameDocument;
            if (pWindow && Obtained(pWindow->get_document(pFrameDocument.Put()), pFrameDocument)) {
                Document(pFrameDocument.Get());
            }
        }
    }

    // A status text goes out where the whole-number percentage changes, as in a scan.
    void Step() {
        ++m_nSteps;
        if (!m_pBrowser || m_nMaxItems == 0) {
            return;
        }
        if (Percentage(m_nSteps - 1) != Percentage(m_nSteps)) {
            const OwnedBstr bstrText = OwnedBstr::Alloc(u"Navmark : 50 % of 100 items processed.");
            m_pBrowser->put_StatusText(bstrText.Get());
        }
    }

    int Percentage(std::int64_t nValue) const {
        return static_cast<int>(static_cast<double>(nValue) / m_nMaxItems * 100.0);
    }

    ComPtr<IWebBrowser2> m_pBrowser;
    int m_nMaxItems;
    std::int64_t m_nSteps = 0;
};

} // namespace

std::int64_t FloorWalk(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems) {
    const auto pDocument2 = QueryAs<IHTMLDocument2>(pDocument, IID_IHTMLDocument2);
    if (!pDocument2) {
        return 0;
    }
    Walker walker(pBrowser, nMaxItems);
    walker.Document(pDocument2.Get());
    return walker.Steps();
}

} // namespace NavmarkBench
