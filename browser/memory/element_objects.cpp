// Element objects (answering the interfaces of their kind) and element collections.
#include "browser/common/form_control.h"
#include "browser/memory/com_object.h"
#include "browser/memory/objects.h"

namespace NavmarkBrowser {

namespace {

// One class carries the interfaces of all the element kinds, and QueryInterface exposes those that
// fit the node's kind. The object holds no page data itself: it reads and writes a shared
// ElementNode, so two objects over one node see each other's changes. The string getters and
// get_all run Enter as an argument, so the call is counted before the out-pointer is looked at,
// while get_length and get_selected test the pointer first.
class ElementObject final : public NotImplementedBase<IHTMLElement>,
                            public NotImplementedBase<IHTMLAnchorElement>,
                            public NotImplementedBase<IHTMLInputElement>,
                            public NotImplementedBase<IHTMLSelectElement>,
                            public NotImplementedBase<IHTMLOptionElement>,
                            public NotImplementedBase<IHTMLEmbedElement>,
                            public NotImplementedBase<IHTMLObjectElement>,
                            public INavmarkFormControl,
                            private ComObject {
public:
    // The one-argument ComObject constructor takes no description, which is why this class must
    // override Describe.
    ElementObject(std::shared_ptr<PageState> pState, std::shared_ptr<ElementNode> pElement)
        : ComObject(std::move(pState)), m_pElement(std::move(pElement)) {}

    // Built from the node at the time of the call, so later changes to the model show in it. An
    // input of type "text" with no inner text or name gives "element INPUT 'text'".
    std::string Describe() const override { return "element " + m_pElement->Describe(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        // Several bases bring their own IUnknown and IDispatch, so converting this directly would
        // be ambiguous. Going through IHTMLElement picks the same pointer for every kind and every
        // call, which COM's identity rule needs.
        IHTMLElement* pElement = this;
        IUnknown* pIdentity = pElement;
        const FaultTable& faults = m_pElement->faults;
        switch (m_pElement->kind) {
        case ElementKind::Anchor:
            return DoQuery(riid, ppv, faults,
                           {{&IID_IHTMLElement, pIdentity},
                            {&IID_IDispatch, pElement},
                            {&IID_IHTMLAnchorElement, static_cast<IHTMLAnchorElement*>(this)}});
        // Form controls answer INavmarkFormControl as well, which gives the tools their state
        // without touching the counted methods of IHTMLInputElement.
        case ElementKind::Input:
            return DoQuery(riid, ppv, faults,
                           {{&IID_IHTMLElement, pIdentity},
                            {&IID_IDispatch, pElement},
                            {&IID_IHTMLInputElement, static_cast<IHTMLInputElement*>(this)},
                            {&IID_INavmarkFormControl, static_cast<INavmarkFormControl*>(this)}});
        case ElementKind::Select:
            return DoQuery(riid, ppv, faults,
                           {{&IID_IHTMLElement, pIdentity},
                            {&IID_IDispatch, pElement},
                            {&IID_IHTMLSelectElement, static_cast<IHTMLSelectElement*>(this)},
                            {&IID_INavmarkFormControl, static_cast<INavmarkFormControl*>(this)}});
        // These two kinds have no HTML interface of their own here; beyond the common element
        // interfaces they offer their type, flags and current value through INavmarkFormControl.
        case ElementKind::TextArea:
        case ElementKind::Button:
            return DoQuery(riid, ppv, faults,
                           {{&IID_IHTMLElement, pIdentity},
                            {&IID_IDispatch, pElement},
                            {&IID_INavmarkFormControl, static_cast<INavmarkFormControl*>(this)}});
        case ElementKind::Option:
            return DoQuery(riid, ppv, faults,
                           {{&IID_IHTMLElement, pIdentity},
                            {&IID_IDispatch, pElement},
                            {&IID_IHTMLOptionElement, static_cast<IHTMLOptionElement*>(this)}});
        case ElementKind::Embed:
            return DoQuery(riid, ppv, faults,
                           {{&IID_IHTMLElement, pIdentity},
                            {&IID_IDispatch, pElement},
                            {&IID_IHTMLEmbedElement, static_cast<IHTMLEmbedElement*>(this)}});
        // Applets arrive here too, since DocumentNode::AddApplet gives its nodes the Object kind.
        case ElementKind::Object:
            return DoQuery(riid, ppv, faults,
                           {{&IID_IHTMLElement, pIdentity},
                            {&IID_IDispatch, pElement},
                            {&IID_IHTMLObjectElement, static_cast<IHTMLObjectElement*>(this)}});
        // Plain elements and forms answer the common interfaces alone; a form's contents are
        // reached through IHTMLElement::get_all. Listing the kinds without a default label lets a
        // compiler that checks enum switches point out a new kind left out here.
        case ElementKind::Generic:
        case ElementKind::Form:
            break;
        }
        return DoQuery(riid, ppv, faults,
                       {{&IID_IHTMLElement, pIdentity}, {&IID_IDispatch, pElement}});
    }
    // This override and Release serve all the interface bases at once, so references taken through
    // different interfaces share one count.
    ULONG STDMETHODCALLTYPE AddRef() override { return DoAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DoRelease(); }

    // IHTMLElement
    HRESULT STDMETHODCALLTYPE get_tagName(BSTR* p) override {
        return PutString(m_pElement->strTagName, p, Enter(Operation::get_tagName));
    }
    HRESULT STDMETHODCALLTYPE get_innerText(BSTR* p) override {
        return PutString(m_pElement->optInnerText, p, Enter(Operation::get_innerText));
    }
    HRESULT STDMETHODCALLTYPE get_all(IDispatch** p) override {
        // The lambda runs only when there is no fault, and PutObject turns a std::bad_alloc from
        // it, the building of the description included, into E_OUTOFMEMORY.
        return PutObject(p, Enter(Operation::get_all), [&]() -> IDispatch* {
            // The collection is a member of the element node, not an allocation of its own. This
            // aliasing shared_ptr points at the member but shares ownership of the whole node, so
            // the node outlives the element object for as long as the collection object is held.
            // For a form without texts the description reads "all-collection of element FORM".
            return NewCollectionObject(
                StatePtr(), std::shared_ptr<CollectionNode>(m_pElement, &m_pElement->all),
                "all-collection of " + Describe());
        });
    }

    // IHTMLAnchorElement
    HRESULT STDMETHODCALLTYPE get_href(BSTR* p) override {
        return PutString(m_pElement->optHref, p, Enter(Operation::get_href));
    }

    // IHTMLInputElement
    HRESULT STDMETHODCALLTYPE get_type(BSTR* p) override {
        return PutString(m_pElement->optType, p, Enter(Operation::get_type));
    }
    HRESULT STDMETHODCALLTYPE put_value(BSTR v) override {
        // A setter has no out-parameter to leave empty, so a null-result fault falls through and
        // the value is written as usual; a failing fault returns before anything changes.
        if (const auto fault = Enter(Operation::put_value)) {
            if (!fault->bNullResult) {
                return fault->hr;
            }
        }
        return OrOutOfMemory([&] {
            // A null BSTR stands for an empty string by COM convention. The length comes from
            // SysStringLen rather than a terminator, so embedded null characters are kept.
            WideString strValue(v == nullptr ? WideString() : WideString(v, SysStringLen(v)));
            // The record takes its value before strValue is moved from, so these two lines can't
            // be swapped. If growing the list runs out of memory, optValue still has its old text.
            // Writing "ab" and then "c" leaves two records and the value "c".
            State().vecWrittenValues.push_back(WrittenValue{m_pElement, strValue});
            m_pElement->optValue = std::move(strValue);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_value(BSTR* p) override {
        return PutString(m_pElement->optValue, p, Enter(Operation::get_value));
    }
    HRESULT STDMETHODCALLTYPE get_alt(BSTR* p) override {
        return PutString(m_pElement->optAlt, p, Enter(Operation::get_alt));
    }

    // IHTMLSelectElement
    HRESULT STDMETHODCALLTYPE get_length(LONG* p) override {
        // A null pointer is turned away before Enter, so such a call is neither counted nor able
        // to take a fault.
        if (p == nullptr) {
            return E_POINTER;
        }
        // The select has its own operation here, apart from CollectionLength, so a fault on one
        // leaves the other alone.
        if (const auto fault = Enter(Operation::SelectLength)) {
            if (!fault->bNullResult) {
                return fault->hr;
            }
            *p = 0;
            return S_OK;
        }
        *p = static_cast<LONG>(m_pElement->options.vecItems.size());
        return S_OK;
    }
    // Defined after the class because it relies on ItemOf, which is declared further down.
    HRESULT STDMETHODCALLTYPE item(VARIANT name, VARIANT index, IDispatch** pdisp) override;

    // IHTMLOptionElement
    HRESULT STDMETHODCALLTYPE get_selected(VARIANT_BOOL* p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        // A null-result fault reads as not selected. Otherwise the flag is translated to
        // VARIANT_TRUE, which is -1 and not 1, so a plain bool must not be stored in its place.
        if (const auto fault = Enter(Operation::get_selected)) {
            if (!fault->bNullResult) {
                return fault->hr;
            }
            *p = VARIANT_FALSE;
            return S_OK;
        }
        *p = m_pElement->bSelected ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_text(BSTR* p) override {
        return PutString(m_pElement->optText, p, Enter(Operation::get_text));
    }

    // IHTMLEmbedElement and IHTMLObjectElement, and INavmarkFormControl
    HRESULT STDMETHODCALLTYPE get_name(BSTR* p) override {
        // One override answers for all the interfaces that declare get_name, so a read through
        // INavmarkFormControl is counted and can be faulted too, unlike the methods below.
        return PutString(m_pElement->optName, p, Enter(Operation::get_name));
    }

    // INavmarkFormControl: read by the tools only, so neither counted nor faulted.
    HRESULT STDMETHODCALLTYPE get_controlType(BSTR* p) override {
        // Passing std::nullopt in place of Enter is what keeps the call out of the counts and away
        // from the fault table.
        return PutString(m_pElement->optControlType, p, std::nullopt);
    }
    HRESULT STDMETHODCALLTYPE get_flags(LONG* p) override {
        // The states are read from the node at each call and joined as bits: a checked, required,
        // enabled box gives kFormControlChecked | kFormControlRequired. The selected state of
        // options is not among them.
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = (m_pElement->bChecked ? kFormControlChecked : 0) |
             (m_pElement->bDisabled ? kFormControlDisabled : 0) |
             (m_pElement->bRequired ? kFormControlRequired : 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_currentValue(BSTR* p) override {
        // The same optValue that get_value reads, without the counting.
        return PutString(m_pElement->optValue, p, std::nullopt);
    }
    HRESULT STDMETHODCALLTYPE put_currentValue(BSTR v) override {
        // Changes the same optValue as put_value but adds nothing to vecWrittenValues, so that
        // list holds just the writes made through put_value.
        return OrOutOfMemory([&] {
            m_pElement->optValue = v == nullptr ? WideString() : WideString(v, SysStringLen(v));
            return S_OK;
        });
    }

private:
    // Supplies this element's own fault table. The name hides the inherited Enter, so the call has
    // to be qualified.
    std::optional<Fault> Enter(Operation op) { return ComObject::Enter(op, m_pElement->faults); }

    // Shared with the page model: the node stays alive while this object does, even if the page
    // drops it.
    std::shared_ptr<ElementNode> m_pElement;
};

// The entry at the position that a collection lookup names: a VT_I4 name, index 0.
std::optional<std::size_t> Position(const VARIANT& name, const VARIANT& index, std::size_t nSize) {
    // The type is tested before the union member is read, and the sign before the cast to an
    // unsigned size. With three entries, 0 to 2 pass, while -1 and 3 name no entry.
    if (V_VT(&name) != VT_I4 || V_I4(&name) < 0 || static_cast<std::size_t>(V_I4(&name)) >= nSize) {
        return std::nullopt;
    }
    // The second argument must be an explicit VT_I4 zero; an empty VARIANT is refused as well.
    if (V_VT(&index) != VT_I4 || V_I4(&index) != 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(V_I4(&name));
}

// Common to a select's options and to collections. The callers run Enter while building the
// arguments, so the call is already counted and its fault decided, even when pdisp turns out to be
// null.
HRESULT STDMETHODCALLTYPE ItemOf(const std::shared_ptr<PageState>& pState,
                                 const CollectionNode& collection, const VARIANT& name,
                                 const VARIANT& index, IDispatch** pdisp,
                                 const std::optional<Fault>& fault) {
    if (pdisp == nullptr) {
        return E_POINTER;
    }
    if (fault) {
        // On a fault PutObject returns before it calls make, so this lambda never runs; it is
        // there to satisfy the template.
        return PutObject(pdisp, fault, []() -> IDispatch* { return nullptr; });
    }
    // The bounds are checked against the size at this call, as the model may have grown or shrunk
    // since the collection object was made.
    const auto optPosition = Position(name, index, collection.vecItems.size());
    if (!optPosition) {
        *pdisp = nullptr;
        return E_INVALIDARG;
    }
    // The fault was dealt with above, hence std::nullopt. A new object is made at every call, so
    // asking twice for one position gives two different COM objects over the same node.
    return PutObject(pdisp, std::nullopt,
                     [&] { return NewElementObject(pState, collection.vecItems[*optPosition]); });
}

HRESULT STDMETHODCALLTYPE ElementObject::item(VARIANT name, VARIANT index, IDispatch** pdisp) {
    // Options are kept in a list of their own on the select's node, apart from its all-collection.
    return ItemOf(StatePtr(), m_pElement->options, name, index, pdisp,
                  Enter(Operation::SelectItem));
}

// Gives access to a CollectionNode by position, making element objects on demand, so the page
// model itself holds no COM objects.
class CollectionObject final : public NotImplementedBase<IHTMLElementCollection>,
                               private ComObject {
public:
    // A collection node has no text to describe itself by, so the description is handed in here
    // and stays fixed.
    CollectionObject(std::shared_ptr<PageState> pState, std::shared_ptr<CollectionNode> pCollection,
                     std::string strWhat)
        : ComObject(std::move(pState), std::move(strWhat)), m_pCollection(std::move(pCollection)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        // With a single interface base, this converts to one IUnknown without the detour that
        // ElementObject needs. The faults are those set on the collection, not on the element that
        // contains it.
        return DoQuery(riid, ppv, m_pCollection->faults,
                       {{&IID_IHTMLElementCollection, this}, {&IID_IDispatch, this}});
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return DoAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DoRelease(); }

    HRESULT STDMETHODCALLTYPE get_length(LONG* p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        if (const auto fault = Enter(Operation::CollectionLength, m_pCollection->faults)) {
            if (!fault->bNullResult) {
                return fault->hr;
            }
            *p = 0;
            return S_OK;
        }
        *p = static_cast<LONG>(m_pCollection->vecItems.size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE item(VARIANT name, VARIANT index, IDispatch** pdisp) override {
        return ItemOf(StatePtr(), *m_pCollection, name, index, pdisp,
                      Enter(Operation::CollectionItem, m_pCollection->faults));
    }

private:
    // May be an aliasing pointer that keeps a whole ElementNode alive, as ElementObject::get_all
    // makes it.
    std::shared_ptr<CollectionNode> m_pCollection;
};

} // namespace

// The result carries one reference, which the caller must adopt or release. Running out of memory
// throws std::bad_alloc here, so COM methods call this inside PutObject, where no exception may
// cross the interface.
IHTMLElement* NewElementObject(std::shared_ptr<PageState> pState,
                               std::shared_ptr<ElementNode> pElement) {
    return new ElementObject(std::move(pState), std::move(pElement));
}

IHTMLElementCollection* NewCollectionObject(std::shared_ptr<PageState> pState,
                                            std::shared_ptr<CollectionNode> pCollection,
                                            std::string strWhat) {
    return new CollectionObject(std::move(pState), std::move(pCollection), std::move(strWhat));
}

} // namespace NavmarkBrowser
