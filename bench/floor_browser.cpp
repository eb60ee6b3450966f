#include "bench/floor_browser.h"

#include <deque>
#include <string>
#include <vector>

namespace NavmarkBench {

namespace {

using NavmarkBrowser::CollectionNode;
using NavmarkBrowser::DocumentNode;
using NavmarkBrowser::ElementKind;
using NavmarkBrowser::ElementNode;
using NavmarkBrowser::OptionalText;

// A text of the pool, or none.
struct TextRef {
    // An offset and not a pointer, because the pool's storage can move while texts are still being
    // added. Length -1 means no text, which Put answers with a null string; length 0 is an empty
    // text and gets a string of its own.
    std::uint32_t nOffset = 0;
    std::int32_t nLength = -1;
};

// Reference counting with plain integers; objects live as long as the floor browser.
class Counted {
public:
    explicit Counted(FloorCounters& counters) : m_counters(counters) {}

protected:
    // Keeps two counts: the object's own, which is returned as COM expects, and the total over all
    // objects of this browser, which shows whether a walk gave back what it took.
    ULONG Up() {
        ++m_counters.nReferences;
        return ++m_nRefs;
    }
    // Reaching zero destroys nothing. The counts are unsynchronized, so one browser's objects must
    // stay on one thread, and each Release needs an earlier AddRef or the unsigned count wraps.
    ULONG Down() {
        --m_counters.nReferences;
        return --m_nRefs;
    }
    void Call() { ++m_counters.nCalls; }
    FloorCounters& Counters() { return m_counters; }

    // QueryInterface: pFound when riid is one of the answered identifiers.
    HRESULT Query(void** ppv, IUnknown* pFound) {
        // The call is counted before the arguments are checked, here and in the interface methods
        // below, so refused calls count too.
        Call();
        if (ppv == nullptr) {
            return E_POINTER;
        }
        *ppv = pFound;
        if (pFound == nullptr) {
            return E_NOINTERFACE;
        }
        // A successful query hands the caller a reference that it must release; a failed one has
        // stored null and adds none.
        pFound->AddRef();
        return S_OK;
    }

private:
    FloorCounters& m_counters;
    // Starts at zero, since the owning containers hold no counted reference.
    ULONG m_nRefs = 0;
};

// An object that answers one interface besides IDispatch and IUnknown.
template <class Interface, const IID& kIid>
class Single : public Interface, protected Counted {
public:
    explicit Single(FloorCounters& counters) : Counted(counters) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        const bool bAnswered = riid == kIid || riid == IID_IDispatch || riid == IID_IUnknown;
        return Query(ppv, bAnswered ? static_cast<Interface*>(this) : nullptr);
    }
    ULONG AddRef() override { return Up(); }
    ULONG Release() override { return Down(); }

protected:
    // Protected and not virtual: nobody can delete an object through this base, which fits objects
    // that live in containers.
    ~Single() = default;
};

class Pool {
public:
    TextRef Add(const NavmarkBrowser::ModelText& text) {
        return Add(std::optional<WideString>(text));
    }
    TextRef Add(std::optional<WideStringView> optText) {
        if (!optText) {
            return {};
        }
        const TextRef ref{static_cast<std::uint32_t>(m_vecChars.size()),
                          static_cast<std::int32_t>(optText->size())};
        m_vecChars.insert(m_vecChars.end(), optText->begin(), optText->end());
        return ref;
    }
    HRESULT Put(TextRef ref, BSTR* p) const {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = ref.nLength < 0 ? nullptr
                             : SysAllocStringLen(m_vecChars.data() + ref.nOffset,
                                                 static_cast<UINT>(ref.nLength));
        return S_OK;
    }

private:
    std::vector<OLECHAR> m_vecChars;
};

class FloorElement;

// The entry at a position (name VT_I4 in range, index VT_I4 0), as the in-memory browser answers.
HRESULT ItemAt(const std::vector<FloorElement*>& vecItems, const VARIANT& name,
               const VARIANT& index, IDispatch** pdisp);

class FloorCollection final : public Single<IHTMLElementCollection, IID_IHTMLElementCollection> {
public:
    explicit FloorCollection(FloorCounters& counters) : Single(counters) {}

    HRESULT get_length(LONG* p) override {
        Call();
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = static_cast<LONG>(m_vecItems.size());
        return S_OK;
    }
    HRESULT item(VARIANT name, VARIANT index, IDispatch** pdisp) override {
        Call();
        return ItemAt(m_vecItems, name, index, pdisp);
    }

    // Not owned: the elements live in the deque of FloorBrowser::Objects.
    std::vector<FloorElement*> m_vecItems;
};

// One class stands for every kind of element. It implements all the element interfaces, and
// QueryInterface offers only the one that fits m_kind, so a caller cannot ask a link for its input
// interface.
class FloorElement final : public IHTMLElement,
                           public IHTMLAnchorElement,
                           public IHTMLInputElement,
                           public IHTMLSelectElement,
                           public IHTMLOptionElement,
                           public IHTMLEmbedElement,
                           public IHTMLObjectElement,
                           private Counted {
public:
    FloorElement(FloorCounters& counters, const Pool& pool, ElementKind kind)
        : Counted(counters), m_pool(pool), m_kind(kind) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        IHTMLElement* pElement = this;
        IUnknown* pFound = nullptr;
        // IDispatch and IUnknown are answered through the IHTMLElement base every time. Each
        // interface base has its own IUnknown part at its own address, and COM requires one object
        // to give the same IUnknown pointer on every query.
        if (riid == IID_IHTMLElement || riid == IID_IDispatch || riid == IID_IUnknown) {
            pFound = pElement;
        } else if (riid == IID_IHTMLAnchorElement && m_kind == ElementKind::Anchor) {
            pFound = static_cast<IHTMLAnchorElement*>(this);
        } else if (riid == IID_IHTMLInputElement && m_kind == ElementKind::Input) {
            pFound = static_cast<IHTMLInputElement*>(this);
        } else if (riid == IID_IHTMLSelectElement && m_kind == ElementKind::Select) {
            pFound = static_cast<IHTMLSelectElement*>(this);
        } else if (riid == IID_IHTMLOptionElement && m_kind == ElementKind::Option) {
            pFound = static_cast<IHTMLOptionElement*>(this);
        } else if (riid == IID_IHTMLEmbedElement && m_kind == ElementKind::Embed) {
            pFound = static_cast<IHTMLEmbedElement*>(this);
        } else if (riid == IID_IHTMLObjectElement && m_kind == ElementKind::Object) {
            pFound = static_cast<IHTMLObjectElement*>(this);
        }
        return Query(ppv, pFound);
    }
    ULONG AddRef() override { return Up(); }
    ULONG Release() override { return Down(); }

    HRESULT get_tagName(BSTR* p) override { return Text(m_tagName, p); }
    HRESULT get_innerText(BSTR* p) override { return Text(m_innerText, p); }
    // m_pAll is used without a check; Objects::Element sets it for each element it makes, even
    // when the collection is empty.
    HRESULT get_all(IDispatch** p) override {
        Call();
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = m_pAll;
        m_pAll->AddRef();
        return S_OK;
    }
    HRESULT get_href(BSTR* p) override { return Text(m_href, p); }
    HRESULT get_type(BSTR* p) override { return Text(m_type, p); }
    HRESULT put_value(BSTR v) override {
        Call();
        // A null BSTR counts as an empty text. The length comes from the string itself, so
        // embedded zero characters are kept.
        m_strWritten.assign(v == nullptr ? WideStringView() : WideStringView(v, SysStringLen(v)));
        // A flag of its own, because an empty written text must also hide the original value.
        m_bWritten = true;
        ++Counters().nWrittenValues;
        return S_OK;
    }
    // Answers the original value until put_value has been called. Text counts the call itself, so
    // only the written branch calls Call, and both branches count one.
    HRESULT get_value(BSTR* p) override {
        if (!m_bWritten) {
            return Text(m_value, p);
        }
        Call();
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = SysAllocStringLen(m_strWritten.data(), static_cast<UINT>(m_strWritten.size()));
        return S_OK;
    }
    HRESULT get_alt(BSTR* p) override { return Text(m_alt, p); }
    HRESULT get_length(LONG* p) override {
        Call();
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = static_cast<LONG>(m_vecOptions.size());
        return S_OK;
    }
    HRESULT item(VARIANT name, VARIANT index, IDispatch** pdisp) override {
        Call();
        return ItemAt(m_vecOptions, name, index, pdisp);
    }
    HRESULT get_selected(VARIANT_BOOL* p) override {
        Call();
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = m_bSelected ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_text(BSTR* p) override { return Text(m_text, p); }
    HRESULT get_name(BSTR* p) override { return Text(m_name, p); }

    // Brings back the value from the page, which put_value never overwrites. The write counter is
    // left to Restore.
    void Forget() {
        if (m_bWritten) {
            m_bWritten = false;
            m_strWritten.clear();
        }
    }

    TextRef m_tagName;
    TextRef m_innerText;
    TextRef m_href;
    TextRef m_type;
    TextRef m_value;
    TextRef m_alt;
    TextRef m_name;
    TextRef m_text;
    bool m_bSelected = false;
    FloorCollection* m_pAll = nullptr;
    std::vector<FloorElement*> m_vecOptions;

private:
    HRESULT Text(TextRef ref, BSTR* p) {
        Call();
        return m_pool.Put(ref, p);
    }

    const Pool& m_pool;
    ElementKind m_kind;
    bool m_bWritten = false;
    WideString m_strWritten;
};

// Shared by collections and drop-down lists. With three entries, names 0 to 2 with index 0
// succeed; name 3, a negative name, another index or another variant type stores null and returns
// E_INVALIDARG.
HRESULT ItemAt(const std::vector<FloorElement*>& vecItems, const VARIANT& name,
               const VARIANT& index, IDispatch** pdisp) {
    if (pdisp == nullptr) {
        return E_POINTER;
    }
    if (V_VT(&name) != VT_I4 || V_I4(&name) < 0 ||
        static_cast<std::size_t>(V_I4(&name)) >= vecItems.size() || V_VT(&index) != VT_I4 ||
        V_I4(&index) != 0) {
        *pdisp = nullptr;
        return E_INVALIDARG;
    }
    // Going through IHTMLElement picks one of the element's several IDispatch bases, the same one
    // that QueryInterface answers with; a direct conversion would be ambiguous.
    IHTMLElement* pElement = vecItems[static_cast<std::size_t>(V_I4(&name))];
    pElement->AddRef();
    *pdisp = pElement;
    return S_OK;
}

// Stands for a frame entry that is not a window: asking it for IHTMLWindow2 gives E_NOINTERFACE.
class FloorPlain final : public Single<IDispatch, IID_IDispatch> {
public:
    explicit FloorPlain(FloorCounters& counters) : Single(counters) {}
};

class FloorDocument;

class FloorWindow final : public Single<IHTMLWindow2, IID_IHTMLWindow2> {
public:
    explicit FloorWindow(FloorCounters& counters) : Single(counters) {}
    // Defined after FloorDocument, since converting to its base needs the complete class.
    HRESULT get_document(IHTMLDocument2** p) override;

    FloorDocument* m_pDocument = nullptr; // null: the window refuses its document
};

class FloorFrames final : public Single<IHTMLFramesCollection2, IID_IHTMLFramesCollection2> {
public:
    explicit FloorFrames(FloorCounters& counters) : Single(counters) {}

    // A position out of range or of another type leaves the result untouched.
    HRESULT item(VARIANT* pvarIndex, VARIANT* pvarResult) override {
        Call();
        if (pvarIndex == nullptr || pvarResult == nullptr) {
            return E_POINTER;
        }
        if (V_VT(pvarIndex) != VT_I4 || V_I4(pvarIndex) < 0 ||
            static_cast<std::size_t>(V_I4(pvarIndex)) >= m_vecFrames.size()) {
            return E_INVALIDARG;
        }
        IDispatch* pFrame = m_vecFrames[static_cast<std::size_t>(V_I4(pvarIndex))];
        pFrame->AddRef();
        // Overwrites the result without releasing what it held, so the caller must pass a variant
        // that owns nothing. The frame's reference passes to the caller with it.
        VariantInit(pvarResult);
        V_VT(pvarResult) = VT_DISPATCH;
        V_DISPATCH(pvarResult) = pFrame;
        return S_OK;
    }
    HRESULT get_length(LONG* p) override {
        Call();
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = static_cast<LONG>(m_vecFrames.size());
        return S_OK;
    }

    std::vector<IDispatch*> m_vecFrames; // windows, or plain objects
};

// Stores the object and adds the caller's reference. A null object is still a success, so a
// document without a body answers S_OK and null.
template <class Interface, class Object>
HRESULT Hand(Interface** p, Object* pObject) {
    if (p == nullptr) {
        return E_POINTER;
    }
    *p = pObject;
    if (pObject != nullptr) {
        pObject->AddRef();
    }
    return S_OK;
}

// The collections are members, so they live exactly as long as the document, yet each counts its
// own references.
class FloorDocument final : public Single<IHTMLDocument2, IID_IHTMLDocument2> {
public:
    explicit FloorDocument(FloorCounters& counters)
        : Single(counters), m_links(counters), m_forms(counters), m_embeds(counters),
          m_applets(counters), m_frames(counters) {}

    HRESULT get_body(IHTMLElement** p) override {
        Call();
        return Hand(p, static_cast<IHTMLElement*>(m_pBody));
    }
    HRESULT get_links(IHTMLElementCollection** p) override { return Collection(p, m_links); }
    HRESULT get_forms(IHTMLElementCollection** p) override { return Collection(p, m_forms); }
    HRESULT get_embeds(IHTMLElementCollection** p) override { return Collection(p, m_embeds); }
    HRESULT get_applets(IHTMLElementCollection** p) override { return Collection(p, m_applets); }
    HRESULT get_frames(IHTMLFramesCollection2** p) override {
        Call();
        return Hand(p, &m_frames);
    }

    FloorElement* m_pBody = nullptr;
    FloorCollection m_links;
    FloorCollection m_forms;
    FloorCollection m_embeds;
    FloorCollection m_applets;
    FloorFrames m_frames;

private:
    HRESULT Collection(IHTMLElementCollection** p, FloorCollection& collection) {
        Call();
        return Hand(p, &collection);
    }
};

HRESULT FloorWindow::get_document(IHTMLDocument2** p) {
    Call();
    // The refusal comes before p is looked at and leaves *p unchanged.
    if (m_pDocument == nullptr) {
        return E_ACCESSDENIED;
    }
    return Hand(p, static_cast<IHTMLDocument2*>(m_pDocument));
}

class FloorBrowserObject final : public Single<IWebBrowser2, IID_IWebBrowser2> {
public:
    explicit FloorBrowserObject(FloorCounters& counters) : Single(counters) {}
    // The text itself is dropped; only the number of writes is kept.
    HRESULT put_StatusText(BSTR /*StatusText*/) override {
        Call();
        ++Counters().nStatusTexts;
        return S_OK;
    }
};

} // namespace

// Owns everything. The order of members matters: the objects hold references to counters and pool,
// which must therefore be made before them and destroyed after them.
struct FloorBrowser::Objects {
    FloorCounters counters;
    Pool pool;
    // Deques: objects never move once made.
    std::deque<FloorElement> elements;
    std::deque<FloorCollection> collections;
    std::deque<FloorDocument> documents;
    std::deque<FloorWindow> windows;
    std::deque<FloorPlain> plains;
    FloorBrowserObject browser{counters};
    // The inputs, whose written values Restore takes back.
    std::vector<FloorElement*> vecInputs;

    // Copies a node and, through Fill, everything in its collections, calling itself once per
    // level of nesting. Nodes are not looked up, so one reached through two collections becomes
    // two elements with separate written values.
    FloorElement* Element(const ElementNode& node) {
        FloorElement& element = elements.emplace_back(counters, pool, node.kind);
        if (node.kind == ElementKind::Input) {
            vecInputs.push_back(&element);
        }
        element.m_tagName = pool.Add(node.strTagName);
        element.m_innerText = pool.Add(node.optInnerText);
        element.m_href = pool.Add(node.optHref);
        element.m_type = pool.Add(node.optType);
        element.m_value = pool.Add(node.optValue);
        element.m_alt = pool.Add(node.optAlt);
        element.m_name = pool.Add(node.optName);
        element.m_text = pool.Add(node.optText);
        element.m_bSelected = node.bSelected;
        FloorCollection& all = collections.emplace_back(counters);
        element.m_pAll = &all;
        // The references element and all stay valid while the nested calls add more entries,
        // because emplace_back on a deque leaves existing elements in place.
        Fill(all.m_vecItems, node.all);
        Fill(element.m_vecOptions, node.options);
        return &element;
    }

    void Fill(std::vector<FloorElement*>& vecItems, const CollectionNode& collection) {
        vecItems.reserve(collection.vecItems.size());
        for (const auto& pNode : collection.vecItems) {
            vecItems.push_back(Element(*pNode));
        }
    }

    // Documents are laid out in the order a scan visits them, depth first, without recursion.
    FloorDocument* Documents(const DocumentNode& top) {
        struct Pending {
            const DocumentNode* pNode;
            FloorDocument* pDocument;
        };
        // The top document is made first; the loop fills it and each later document when its turn
        // comes.
        FloorDocument* pFirst = &documents.emplace_back(counters);
        std::vector<Pending> vecPending{{&top, pFirst}};
        while (!vecPending.empty()) {
            const Pending pending = vecPending.back();
            vecPending.pop_back();
            const DocumentNode& node = *pending.pNode;
            FloorDocument& document = *pending.pDocument;
            if (node.pBody) {
                document.m_pBody = Element(*node.pBody);
            }
            Fill(document.m_links.m_vecItems, node.links);
            Fill(document.m_forms.m_vecItems, node.forms);
            Fill(document.m_embeds.m_vecItems, node.embeds);
            Fill(document.m_applets.m_vecItems, node.applets);
            std::vector<Pending> vecChildren;
            for (const auto& pFrame : node.frames.vecFrames) {
                if (!pFrame->bIsWindow) {
                    // A plain object keeps the frame's place, so positions and length match the
                    // node's frames.
                    document.m_frames.m_vecFrames.push_back(&plains.emplace_back(counters));
                    continue;
                }
                FloorWindow& window = windows.emplace_back(counters);
                document.m_frames.m_vecFrames.push_back(&window);
                // Otherwise the window's document stays null and get_document answers
                // E_ACCESSDENIED, for a refusal and a missing document alike.
                if (!pFrame->bRefusesDocument && pFrame->pDocument) {
                    // Made now so that the window can point to it, but filled only when it is
                    // taken from vecPending.
                    window.m_pDocument = &documents.emplace_back(counters);
                    vecChildren.push_back({pFrame->pDocument.get(), window.m_pDocument});
                }
            }
            // Added in reverse, so that the first frame is taken next. If A holds B and C, and B
            // holds D, they are filled in the order A, B, D, C.
            vecPending.insert(vecPending.end(), vecChildren.rbegin(), vecChildren.rend());
        }
        return pFirst;
    }

    FloorDocument* pTop = nullptr;
};

FloorBrowser::FloorBrowser(const DocumentNode& top) : m_pObjects(std::make_unique<Objects>()) {
    m_pObjects->pTop = m_pObjects->Documents(top);
}

FloorBrowser::~FloorBrowser() = default;

IUnknown* FloorBrowser::Browser() const {
    // The pointer is lent without adding a reference, as in Document below; a caller that keeps it
    // must add its own. The cast makes IWebBrowser2 the path to IUnknown.
    return static_cast<IWebBrowser2*>(&m_pObjects->browser);
}

IUnknown* FloorBrowser::Document() const {
    return static_cast<IHTMLDocument2*>(m_pObjects->pTop);
}

const FloorCounters& FloorBrowser::Counters() const {
    return m_pObjects->counters;
}

// Visits only the inputs, the one kind whose value interface QueryInterface hands out, so the cost
// does not grow with the rest of the page.
void FloorBrowser::Restore() {
    for (FloorElement* pInput : m_pObjects->vecInputs) {
        pInput->Forget();
    }
    // The reference total is carried over, because references still held will be released later
    // and would otherwise push it below zero. The struct is assigned in place, so the objects'
    // references to it remain valid.
    const std::int64_t nReferences = m_pObjects->counters.nReferences;
    m_pObjects->counters = FloorCounters{};
    m_pObjects->counters.nReferences = nReferences;
}

} // namespace NavmarkBench
