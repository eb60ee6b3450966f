// Element objects (answering the interfaces of their kind) and element collections.
#include "browser/chromium/com_object.h"
#include "browser/chromium/objects.h"
#include "browser/common/form_control.h"
#include "browser/text/utf_text.h"

namespace NavmarkChromium {

namespace {

class ElementObject final : public IHTMLElement,
                            public IHTMLAnchorElement,
                            public IHTMLInputElement,
                            public IHTMLSelectElement,
                            public IHTMLOptionElement,
                            public IHTMLEmbedElement,
                            public IHTMLObjectElement,
                            public INavmarkFormControl,
                            private ComObject {
public:
    ElementObject(std::shared_ptr<DocumentState> pDocument, std::shared_ptr<ElementModel> pElement)
        : ComObject("element " + NavmarkText::Utf8FromWide(pElement->strTagName)),
          m_pDocument(std::move(pDocument)), m_pElement(std::move(pElement)) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        IHTMLElement* pElement = this;
        const std::pair<const IID*, IUnknown*> identity{&IID_IHTMLElement, pElement};
        const std::pair<const IID*, IUnknown*> dispatch{&IID_IDispatch, pElement};
        switch (m_pElement->kind) {
        case ElementKind::Anchor:
            return Answer(riid, ppv,
                          {identity,
                           dispatch,
                           {&IID_IHTMLAnchorElement, static_cast<IHTMLAnchorElement*>(this)}});
        case ElementKind::Input:
            return Answer(riid, ppv,
                          {identity,
                           dispatch,
                           {&IID_IHTMLInputElement, static_cast<IHTMLInputElement*>(this)},
                           {&IID_INavmarkFormControl, static_cast<INavmarkFormControl*>(this)}});
        case ElementKind::Select:
            return Answer(riid, ppv,
                          {identity,
                           dispatch,
                           {&IID_IHTMLSelectElement, static_cast<IHTMLSelectElement*>(this)},
                           {&IID_INavmarkFormControl, static_cast<INavmarkFormControl*>(this)}});
        case ElementKind::TextArea:
        case ElementKind::Button:
            return Answer(riid, ppv,
                          {identity,
                           dispatch,
                           {&IID_INavmarkFormControl, static_cast<INavmarkFormControl*>(this)}});
        case ElementKind::Option:
            return Answer(riid, ppv,
                          {identity,
                           dispatch,
                           {&IID_IHTMLOptionElement, static_cast<IHTMLOptionElement*>(this)}});
        case ElementKind::Embed:
            return Answer(riid, ppv,
                          {identity,
                           dispatch,
                           {&IID_IHTMLEmbedElement, static_cast<IHTMLEmbedElement*>(this)}});
        case ElementKind::Object:
            return Answer(riid, ppv,
                          {identity,
                           dispatch,
                           {&IID_IHTMLObjectElement, static_cast<IHTMLObjectElement*>(this)}});
        case ElementKind::Generic:
        case ElementKind::Form:
            break;
        }
        return Answer(riid, ppv, {identity, dispatch});
    }
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }

    // IHTMLElement
    HRESULT get_tagName(BSTR* p) override { return PutString(m_pElement->strTagName, p); }
    // From the model where it came with it (links), else from the live page.
    HRESULT get_innerText(BSTR* p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = nullptr;
        return Guarded([&] {
            // The outer optional tells whether the text was read, the inner one whether there is
            // any. A null from the page is stored as "no text" and not asked for again, while a
            // failed read stores nothing, so the next call tries once more. Once stored, the text
            // no longer follows changes in the page.
            if (!m_pElement->optInnerText) {
                auto optText = m_pDocument->ReadInnerText(*m_pElement);
                if (!optText) {
                    return E_FAIL;
                }
                m_pElement->optInnerText = std::move(optText);
            }
            return PutString(*m_pElement->optInnerText, p);
        });
    }
    HRESULT get_all(IDispatch** p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = nullptr;
        return Guarded([&] {
            if (!m_pElement->pAll) {
                // ReadAll gives null on failure, which leaves pAll unset and lets a later call try
                // again. An element with nothing inside gives an empty list, which is kept and
                // answered with a collection of length 0.
                m_pElement->pAll = m_pDocument->ReadAll(*m_pElement);
                if (!m_pElement->pAll) {
                    return E_FAIL;
                }
            }
            IHTMLElementCollection* pAll = NewCollectionObject(m_pDocument, m_pElement->pAll,
                                                               "all-collection of " + Describe());
            *p = pAll;
            return S_OK;
        });
    }

    // IHTMLAnchorElement
    HRESULT get_href(BSTR* p) override { return PutString(m_pElement->optHref, p); }

    // IHTMLInputElement
    HRESULT get_type(BSTR* p) override { return PutString(m_pElement->optType, p); }
    // Sets the live field's value: the write joins the batch that goes to the page before its
    // next read, and the model answers with the value at once.
    HRESULT put_value(BSTR v) override {
        return Guarded([&] {
            // WriteValue queues the write and stores the text in the model, so get_value returns
            // it at once and later live reads come after it in the page's order. S_OK means that
            // the write was queued, not that the page has confirmed it. A null BSTR writes an
            // empty text.
            return m_pDocument->WriteValue(
                *m_pElement, v == nullptr ? WideStringView() : WideStringView(v, SysStringLen(v)));
        });
    }
    HRESULT get_value(BSTR* p) override { return PutString(m_pElement->optValue, p); }
    HRESULT get_alt(BSTR* p) override { return PutString(m_pElement->optAlt, p); }

    // IHTMLSelectElement
    HRESULT get_length(LONG* p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = static_cast<LONG>(m_pElement->vecOptions.size());
        return S_OK;
    }
    HRESULT item(VARIANT name, VARIANT index, IDispatch** pdisp) override {
        return ItemAt(m_pDocument, m_pElement->vecOptions, name, index, pdisp);
    }

    // IHTMLOptionElement
    HRESULT get_selected(VARIANT_BOOL* p) override {
        if (p == nullptr) {
            // VARIANT_TRUE is -1, not 1, so the bool cannot be assigned directly. The state is the
            // one found when the model was read.
            return E_POINTER;
        }
        *p = m_pElement->bSelected ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_text(BSTR* p) override { return PutString(m_pElement->optText, p); }

    // IHTMLEmbedElement and IHTMLObjectElement, and INavmarkFormControl
    HRESULT get_name(BSTR* p) override { return PutString(m_pElement->optName, p); }

    // INavmarkFormControl
    HRESULT get_controlType(BSTR* p) override { return PutString(m_pElement->optControlType, p); }
    HRESULT get_flags(LONG* p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = static_cast<LONG>(m_pElement->nFlags);
        return S_OK;
    }
    HRESULT get_currentValue(BSTR* p) override {
        return PutString(m_pElement->kind == ElementKind::Button ? m_pElement->optValue
                                                                 : m_pElement->optCurrentValue,
                         p);
    }
    // Through the same batch of writes as put_value, but not recorded as a label the scan wrote.
    HRESULT put_currentValue(BSTR v) override {
        return Guarded([&] {
            return m_pDocument->WriteValue(
                *m_pElement, v == nullptr ? WideStringView() : WideStringView(v, SysStringLen(v)),
                false);
        });
    }

private:
    std::shared_ptr<DocumentState> m_pDocument;
    // Shared with the list the element came from: a text, all-collection or value stored through
    // one object is seen by each other object made for the same model.
    std::shared_ptr<ElementModel> m_pElement;
};

class CollectionObject final : public IHTMLElementCollection, private ComObject {
public:
    // pItems must not be null, as get_length and item use it unchecked; get_all tests its list
    // before it comes here.
    CollectionObject(std::shared_ptr<DocumentState> pDocument,
                     std::shared_ptr<const ElementList> pItems, std::string strWhat)
        : ComObject(std::move(strWhat)), m_pDocument(std::move(pDocument)),
          m_pItems(std::move(pItems)) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        return Answer(riid, ppv, {{&IID_IHTMLElementCollection, this}, {&IID_IDispatch, this}});
    }
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }

    HRESULT get_length(LONG* p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = static_cast<LONG>(m_pItems->size());
        return S_OK;
    }
    HRESULT item(VARIANT name, VARIANT index, IDispatch** pdisp) override {
        return ItemAt(m_pDocument, *m_pItems, name, index, pdisp);
    }

private:
    std::shared_ptr<DocumentState> m_pDocument;
    // Only the list is const: its elements can still take on values, which is how put_value works
    // on an element found through a collection.
    std::shared_ptr<const ElementList> m_pItems;
};

} // namespace

// Serves both collections and the options of a select. Despite its name, the first argument
// carries the position.
HRESULT ItemAt(const std::shared_ptr<DocumentState>& pDocument, const ElementList& items,
               const VARIANT& name, const VARIANT& index, IDispatch** pdisp) {
    if (pdisp == nullptr) {
        return E_POINTER;
    }
    *pdisp = nullptr;
    // With three items, 2 gives the last one, while 3, -1 or a BSTR name give E_INVALIDARG.
    if (V_VT(&name) != VT_I4 || V_I4(&name) < 0 ||
        static_cast<std::size_t>(V_I4(&name)) >= items.size()) {
        return E_INVALIDARG;
    }
    // The second argument chooses nothing and may only be empty or a VT_I4 of 0: item(2, 0) works,
    // item(2, 1) is refused.
    if (!(V_VT(&index) == VT_EMPTY || (V_VT(&index) == VT_I4 && V_I4(&index) == 0))) {
        return E_INVALIDARG;
    }
    // Each call makes a new object, so asking twice for one position gives two pointers over the
    // same ElementModel. Compare elements by their model, not by pointer.
    return Guarded([&] {
        *pdisp = NewElementObject(pDocument, items[static_cast<std::size_t>(V_I4(&name))]);
        return S_OK;
    });
}

IHTMLElement* NewElementObject(std::shared_ptr<DocumentState> pDocument,
                               std::shared_ptr<ElementModel> pElement) {
    return new ElementObject(std::move(pDocument), std::move(pElement));
}

IHTMLElementCollection* NewCollectionObject(std::shared_ptr<DocumentState> pDocument,
                                            std::shared_ptr<const ElementList> pItems,
                                            std::string strWhat) {
    return new CollectionObject(std::move(pDocument), std::move(pItems), std::move(strWhat));
}

} // namespace NavmarkChromium
