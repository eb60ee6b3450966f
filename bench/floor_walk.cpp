/*
 * Walks a page through the browser interfaces and keeps nothing it reads except a count of steps.
 * FloorWalk obtains the document interface and hands it to a Walker, which goes through links,
 * forms, embeds and applets in that order and then descends into the frames, treating each frame's
 * document the same way. One step counter runs through the whole descent, so progress continues
 * across frames instead of restarting. Each reference and string has a scoped owner that releases
 * it when its block ends.
 */
#include "bench/floor_walk.h"

#include "bench/floor_owners.h"

namespace NavmarkBench {

namespace {

// A VT_I4 position, built in place.
VARIANT Index(LONG n) noexcept {
    VARIANT var{};
    var.vt = VT_I4;
    var.lVal = n;
    return var;
}

// A failed call counts as an empty collection, so the caller's loop simply does not run.
template <class Collection>
LONG Length(Collection* pCollection) noexcept {
    LONG nLength = 0;
    return FAILED(pCollection->get_length(&nLength)) ? 0 : nLength;
}

// Serves element collections and select elements alike, as both have an item call with two VARIANT
// arguments. The result is empty when the call fails or yields null; Ask accepts that, so callers
// need no check of their own.
template <class Collection>
FloorRef<IDispatch> Entry(Collection* pCollection, LONG n) {
    FloorRef<IDispatch> pItem;
    pItem.Took(pCollection->item(Index(n), Index(0), pItem.Put()));
    return pItem;
}

// N includes the terminating zero: for u"text" it is 5 and four characters are compared. The match
// is exact, including case.
template <UINT N>
bool Is(const FloorString& bstr, const OLECHAR (&sz)[N]) noexcept {
    return bstr.Is(sz, N - 1);
}

class Walker {
public:
    Walker(IUnknown* pBrowser, int nMaxItems) : m_nMaxItems(nMaxItems) {
        m_pBrowser = Ask<IWebBrowser2>(pBrowser, IID_IWebBrowser2);
    }

    void Document(IHTMLDocument2* pDocument) {
        {
            // Contents are read only when the body's tag is BODY, but frames are walked in either
            // case, so a page whose body is another element still has its frames visited.
            FloorRef<IHTMLElement> pBody;
            FloorString bstrTag;
            if (pBody.Took(pDocument->get_body(pBody.Put())) &&
                bstrTag.Took(pBody->get_tagName(bstrTag.Put())) && Is(bstrTag, u"BODY")) {
                Contents(pDocument);
            }
        }
        Frames(pDocument);
    }

    std::int64_t Steps() const { return m_nSteps; }

private:
    void Contents(IHTMLDocument2* pDocument) {
        {
            FloorRef<IHTMLElementCollection> pLinks;
            if (pLinks.Took(pDocument->get_links(pLinks.Put()))) {
                Links(pLinks.Get());
            }
        }
        {
            FloorRef<IHTMLElementCollection> pForms;
            if (pForms.Took(pDocument->get_forms(pForms.Put()))) {
                Forms(pForms.Get());
            }
        }
        {
            FloorRef<IHTMLElementCollection> pEmbeds;
            if (pEmbeds.Took(pDocument->get_embeds(pEmbeds.Put()))) {
                Named<IHTMLEmbedElement>(pEmbeds.Get(), IID_IHTMLEmbedElement);
            }
        }
        {
            FloorRef<IHTMLElementCollection> pApplets;
            if (pApplets.Took(pDocument->get_applets(pApplets.Put()))) {
                Named<IHTMLObjectElement>(pApplets.Get(), IID_IHTMLObjectElement);
            }
        }
    }

    // The address is read only if the text call fails or returns a null string; an empty but
    // non-null string counts as text. An entry that cannot be obtained still makes a step.
    void Links(IHTMLElementCollection* pLinks) {
        const LONG nLinks = Length(pLinks);
        for (LONG i = 0; i < nLinks; ++i) {
            const FloorRef<IDispatch> pItem = Entry(pLinks, i);
            if (const auto pElement = Ask<IHTMLElement>(pItem.Get(), IID_IHTMLElement)) {
                FloorString bstrText;
                if (!bstrText.Took(pElement->get_innerText(bstrText.Put()))) {
                    if (const auto pAnchor =
                            Ask<IHTMLAnchorElement>(pElement.Get(), IID_IHTMLAnchorElement)) {
                        FloorString bstrHref;
                        bstrHref.Took(pAnchor->get_href(bstrHref.Put()));
                    }
                }
            }
            Step();
        }
    }

    void Forms(IHTMLElementCollection* pForms) {
        const LONG nForms = Length(pForms);
        for (LONG iForm = 0; iForm < nForms; ++iForm) {
            Form(pForms, iForm);
            Step();
        }
    }

    // Early returns skip only the elements, because Forms makes the form's own step afterwards: a
    // form with three entries gives 3 + 1 = 4 steps.
    void Form(IHTMLElementCollection* pForms, LONG iForm) {
        const FloorRef<IDispatch> pItem = Entry(pForms, iForm);
        const auto pForm = Ask<IHTMLElement>(pItem.Get(), IID_IHTMLElement);
        if (!pForm) {
            return;
        }
        FloorRef<IDispatch> pAllDispatch;
        if (!pAllDispatch.Took(pForm->get_all(pAllDispatch.Put()))) {
            return;
        }
        const auto pAll =
            Ask<IHTMLElementCollection>(pAllDispatch.Get(), IID_IHTMLElementCollection);
        if (!pAll) {
            return;
        }
        const LONG nElements = Length(pAll.Get());
        for (LONG iElem = 0; iElem < nElements; ++iElem) {
            const FloorRef<IDispatch> pElement = Entry(pAll.Get(), iElem);
            if (pElement) {
                if (const auto pInput =
                        Ask<IHTMLInputElement>(pElement.Get(), IID_IHTMLInputElement)) {
                    Input(pInput.Get());
                }
                // Asked even when the entry has already proved to be an input, so the number of
                // QueryInterface calls does not depend on that answer.
                if (const auto pSelect =
                        Ask<IHTMLSelectElement>(pElement.Get(), IID_IHTMLSelectElement)) {
                    Select(pSelect.Get());
                }
            }
            Step();
        }
    }

    static void Input(IHTMLInputElement* pInput) {
        FloorString bstrType;
        if (!bstrType.Took(pInput->get_type(bstrType.Put()))) {
            return;
        }
        FloorString bstrValue;
        if (Is(bstrType, u"text")) {
            // Writing the label changes the page, so a later walk over it finds a value and takes
            // the other path unless the page is restored in between.
            if (!bstrValue.Took(pInput->get_value(bstrValue.Put()))) {
                // A string handed to the browser is a new BSTR, freed after the call.
                const FloorString bstrLabel(SysAllocStringLen(u"str_a", 5));
                pInput->put_value(bstrLabel.Get());
            }
        } else if (Is(bstrType, u"reset") || Is(bstrType, u"button") || Is(bstrType, u"submit") ||
                   Is(bstrType, u"checkbox") || Is(bstrType, u"radio")) {
            bstrValue.Took(pInput->get_value(bstrValue.Put()));
        } else if (Is(bstrType, u"image")) {
            bstrValue.Took(pInput->get_alt(bstrValue.Put()));
        }
    }

    static void Select(IHTMLSelectElement* pSelect) {
        const LONG nOptions = Length(pSelect);
        for (LONG i = 0; i < nOptions; ++i) {
            const FloorRef<IDispatch> pItem = Entry(pSelect, i);
            const auto pOption = Ask<IHTMLOptionElement>(pItem.Get(), IID_IHTMLOptionElement);
            VARIANT_BOOL bSelected = VARIANT_FALSE;
            // VARIANT_TRUE is -1, hence the comparison with zero rather than with 1.
            if (pOption && SUCCEEDED(pOption->get_selected(&bSelected)) && bSelected != 0) {
                FloorString bstrText;
                bstrText.Took(pOption->get_text(bstrText.Put()));
            }
        }
    }

    // riidElement must be the identifier of Element, since Ask casts the returned pointer without
    // checking it.
    template <class Element>
    void Named(IHTMLElementCollection* pCollection, REFIID riidElement) {
        LONG nEntries = 0;
        if (FAILED(pCollection->get_length(&nEntries))) {
            return;
        }
        for (LONG i = 0; i < nEntries; ++i) {
            {
                const FloorRef<IDispatch> pItem = Entry(pCollection, i);
                if (const auto pElement = Ask<Element>(pItem.Get(), riidElement)) {
                    FloorString bstrName;
                    bstrName.Took(pElement->get_name(bstrName.Put()));
                }
            }
            Step();
        }
    }

    void Frames(IHTMLDocument2* pDocument) {
        FloorRef<IHTMLFramesCollection2> pFrames;
        if (!pFrames.Took(pDocument->get_frames(pFrames.Put()))) {
            return;
        }
        LONG nFrames = 0;
        if (FAILED(pFrames->get_length(&nFrames))) {
            return;
        }
        for (LONG i = 0; i < nFrames; ++i) {
            FloorRef<IHTMLWindow2> pWindow;
            {
                VARIANT varIndex = Index(i);
                VARIANT varResult{};
                if (FAILED(pFrames->item(&varIndex, &varResult))) {
                    continue;
                }
                if (varResult.vt == VT_DISPATCH && varResult.pdispVal != nullptr) {
                    pWindow = Ask<IHTMLWindow2>(varResult.pdispVal, IID_IHTMLWindow2);
                }
                // Clearing releases the reference held by the result. It has to follow Ask, which
                // by then has obtained a separate reference for pWindow.
                VariantClear(&varResult);
            }
            FloorRef<IHTMLDocument2> pFrameDocument;
            if (pWindow && pFrameDocument.Took(pWindow->get_document(pFrameDocument.Put()))) {
                Document(pFrameDocument.Get());
            }
        }
    }

    // A status text goes out where the whole-number percentage changes, as in a scan.
    void Step() {
        // Counted before the early return, so the total is the same with or without a browser.
        ++m_nSteps;
        // A zero maximum must stop here, as Percentage divides by it.
        if (!m_pBrowser || m_nMaxItems == 0) {
            return;
        }
        if (Percentage(m_nSteps - 1) != Percentage(m_nSteps)) {
            static constexpr OLECHAR kText[] = u"Navmark : 50 % of 100 items processed.";
            const FloorString bstrText(SysAllocStringLen(kText, sizeof kText / sizeof *kText - 1));
            m_pBrowser->put_StatusText(bstrText.Get());
        }
    }

    // Truncates after dividing first, and the order matters. With a maximum of 200, step 1 gives
    // 0.5, so 0, and step 2 gives 1, which triggers a text. With 100, step 29 gives 28.999..., so
    // 28 as at step 28, and no text goes out until step 30. Multiplying first would shift such
    // points.
    int Percentage(std::int64_t nValue) const {
        return static_cast<int>(static_cast<double>(nValue) / m_nMaxItems * 100.0);
    }

    // Empty when no browser was passed or it lacks IWebBrowser2; status texts are then skipped.
    FloorRef<IWebBrowser2> m_pBrowser;
    int m_nMaxItems;
    std::int64_t m_nSteps = 0;
};

} // namespace

// Returns 0 without walking when pDocument is null or does not offer IHTMLDocument2. A count of 0
// can also come from a page with nothing to step over.
std::int64_t FloorWalk(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems) {
    const auto pDocument2 = Ask<IHTMLDocument2>(pDocument, IID_IHTMLDocument2);
    if (!pDocument2) {
        return 0;
    }
    Walker walker(pBrowser, nMaxItems);
    walker.Document(pDocument2.Get());
    return walker.Steps();
}

} // namespace NavmarkBench
