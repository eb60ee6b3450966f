// The browser, document, frames collection and window objects.
#include "browser/memory/com_object.h"
#include "browser/memory/objects.h"

namespace NavmarkBrowser {

namespace {

// The top-level browser object, which records the status texts it is given in the shared page
// state. The COM interface is inherited publicly and the counting privately, so the three IUnknown
// methods must be forwarded by hand, here and in the classes below.
class BrowserObject final : public NotImplementedBase<IWebBrowser2>, private ComObject {
public:
    explicit BrowserObject(std::shared_ptr<PageState> pState)
        : ComObject(std::move(pState), "browser") {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        // One pointer serves both identifiers, since IWebBrowser2 itself derives from IDispatch.
        return DoQuery(riid, ppv, State().browserFaults,
                       {{&IID_IWebBrowser2, this}, {&IID_IDispatch, this}});
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return DoAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DoRelease(); }

    HRESULT STDMETHODCALLTYPE put_StatusText(BSTR StatusText) override {
        // A setter has no result to make null, so a null-result fault is passed over and the text
        // is still recorded.
        if (const auto fault = Enter(Operation::put_StatusText, State().browserFaults)) {
            if (!fault->bNullResult) {
                return fault->hr;
            }
        }
        return OrOutOfMemory([&] {
            // The length is taken from the BSTR, not from a terminator, so text with embedded
            // nulls is kept whole.
            State().vecStatusTexts.emplace_back(StatusText, SysStringLen(StatusText));
            return S_OK;
        });
    }
};

// A view of one DocumentNode: each getter makes a new object over the same model, so asking twice
// gives two separately counted objects. Faults come from the node's own table, so every object
// made for that document takes them from the same place.
class DocumentObject final : public NotImplementedBase<IHTMLDocument2>, private ComObject {
public:
    // The base is initialised before m_pDocument, so the address is read while pDocument still
    // holds the node; the move comes after. The description is a copy made at this moment.
    DocumentObject(std::shared_ptr<PageState> pState, std::shared_ptr<DocumentNode> pDocument)
        : ComObject(std::move(pState), "document " + pDocument->strAddress),
          m_pDocument(std::move(pDocument)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        return DoQuery(riid, ppv, m_pDocument->faults,
                       {{&IID_IHTMLDocument2, this}, {&IID_IDispatch, this}});
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return DoAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DoRelease(); }

    HRESULT STDMETHODCALLTYPE get_body(IHTMLElement** p) override {
        // Enter runs as an argument, before PutObject looks at p, so a call with a null p is still
        // counted before it gets E_POINTER.
        return PutObject(
            p, Enter(Operation::get_body, m_pDocument->faults), [&]() -> IHTMLElement* {
                // A document without a body is no failure: the caller gets S_OK and a null
                // pointer, and must test for it.
                return m_pDocument->pBody ? NewElementObject(StatePtr(), m_pDocument->pBody)
                                          : nullptr;
            });
    }
    HRESULT STDMETHODCALLTYPE get_links(IHTMLElementCollection** p) override {
        return Collection(Operation::get_links, m_pDocument->links, "links", p);
    }
    HRESULT STDMETHODCALLTYPE get_forms(IHTMLElementCollection** p) override {
        return Collection(Operation::get_forms, m_pDocument->forms, "forms", p);
    }
    HRESULT STDMETHODCALLTYPE get_embeds(IHTMLElementCollection** p) override {
        return Collection(Operation::get_embeds, m_pDocument->embeds, "embeds", p);
    }
    HRESULT STDMETHODCALLTYPE get_applets(IHTMLElementCollection** p) override {
        return Collection(Operation::get_applets, m_pDocument->applets, "applets", p);
    }
    HRESULT STDMETHODCALLTYPE get_frames(IHTMLFramesCollection2** p) override {
        return PutObject(p, Enter(Operation::get_frames, m_pDocument->faults),
                         [&] { return NewFramesObject(StatePtr(), m_pDocument); });
    }

private:
    // Shared by the four collection getters. The collection passed in must be a member of
    // *m_pDocument, because the pointer made from it owns the document and not the collection.
    HRESULT Collection(Operation op, CollectionNode& collection, const char* pszName,
                       IHTMLElementCollection** p) {
        return PutObject(p, Enter(op, m_pDocument->faults), [&] {
            // The aliasing constructor points at the collection but shares ownership of the whole
            // document, so the node stays alive while a collection object is held, even after this
            // object is released.
            return NewCollectionObject(StatePtr(),
                                       std::shared_ptr<CollectionNode>(m_pDocument, &collection),
                                       std::string(pszName) + " of " + Describe());
        });
    }

    std::shared_ptr<DocumentNode> m_pDocument;
};

// The frames of one document, read from the node at each call, so the length and the items follow
// later changes to the model. It holds the document, since the FramesNode is a part of it.
class FramesObject final : public NotImplementedBase<IHTMLFramesCollection2>, private ComObject {
public:
    FramesObject(std::shared_ptr<PageState> pState, std::shared_ptr<DocumentNode> pDocument)
        : ComObject(std::move(pState), "frames of document " + pDocument->strAddress),
          m_pDocument(std::move(pDocument)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        return DoQuery(riid, ppv, Frames().faults,
                       {{&IID_IHTMLFramesCollection2, this}, {&IID_IDispatch, this}});
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return DoAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DoRelease(); }

    HRESULT STDMETHODCALLTYPE item(VARIANT* pvarIndex, VARIANT* pvarResult) override {
        // Unlike the getters that go through PutObject, null arguments are turned away before
        // Enter, so such a call is not counted and uses no fault.
        if (pvarIndex == nullptr || pvarResult == nullptr) {
            return E_POINTER;
        }
        if (const auto fault = Enter(Operation::FramesItem, Frames().faults)) {
            if (!fault->bNullResult) {
                return fault->hr;
            }
            // The null result of a VARIANT is VT_EMPTY. VariantInit does not free earlier
            // contents, so the caller must pass a variant that owns nothing.
            VariantInit(pvarResult);
            return S_OK;
        }
        // Only a VT_I4 index is accepted, with no conversion from other types. With two frames, 0
        // and 1 pass, while 2 and -1 give E_INVALIDARG and leave pvarResult untouched.
        if (V_VT(pvarIndex) != VT_I4 || V_I4(pvarIndex) < 0 ||
            static_cast<std::size_t>(V_I4(pvarIndex)) >= Frames().vecFrames.size()) {
            return E_INVALIDARG;
        }
        const auto& pFrame = Frames().vecFrames[static_cast<std::size_t>(V_I4(pvarIndex))];
        // The object first, so that a failed allocation leaves an empty result.
        VariantInit(pvarResult);
        IDispatch* pWindow = nullptr;
        // The call's fault was dealt with above, so none is passed; PutObject serves here only to
        // turn a failed allocation into E_OUTOFMEMORY.
        const HRESULT hr = PutObject(&pWindow, std::nullopt, [&]() -> IDispatch* {
            // A frame not marked as a window yields an object that offers IDispatch alone, so
            // callers must query for the window interface and not assume it.
            if (pFrame->bIsWindow) {
                return NewWindowObject(StatePtr(), pFrame);
            }
            return NewPlainObject(StatePtr());
        });
        if (FAILED(hr)) {
            return hr;
        }
        V_VT(pvarResult) = VT_DISPATCH;
        // The object's single reference passes to the variant, so there is no AddRef here; the
        // caller's VariantClear releases it.
        V_DISPATCH(pvarResult) = pWindow;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_length(LONG* p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        // A null-result fault reports a length of 0 with S_OK, as if the document had no frames.
        if (const auto fault = Enter(Operation::FramesLength, Frames().faults)) {
            if (!fault->bNullResult) {
                return fault->hr;
            }
            *p = 0;
            return S_OK;
        }
        *p = static_cast<LONG>(Frames().vecFrames.size());
        return S_OK;
    }

private:
    FramesNode& Frames() { return m_pDocument->frames; }

    std::shared_ptr<DocumentNode> m_pDocument;
};

// The window of one frame, through which a caller reaches the frame's document and so goes down
// the tree of frames. The frame must have its pDocument set, because the constructor reads the
// address through it.
class WindowObject final : public NotImplementedBase<IHTMLWindow2>, private ComObject {
public:
    WindowObject(std::shared_ptr<PageState> pState, std::shared_ptr<FrameNode> pFrame)
        : ComObject(std::move(pState), "window of document " + pFrame->pDocument->strAddress),
          m_pFrame(std::move(pFrame)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        return DoQuery(riid, ppv, m_pFrame->faults,
                       {{&IID_IHTMLWindow2, this}, {&IID_IDispatch, this}});
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return DoAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DoRelease(); }

    HRESULT STDMETHODCALLTYPE get_document(IHTMLDocument2** p) override {
        auto fault = Enter(Operation::get_document, m_pFrame->faults);
        // The frame's standing refusal is applied only when the call took no fault, so an injected
        // fault decides the answer first. The call has been counted by then in either case.
        if (!fault && m_pFrame->bRefusesDocument) {
            fault = Fault::Fail(E_ACCESSDENIED);
        }
        return PutObject(p, fault,
                         [&] { return NewDocumentObject(StatePtr(), m_pFrame->pDocument); });
    }

private:
    std::shared_ptr<FrameNode> m_pFrame;
};

// An object that answers IDispatch and no richer interface, used for frames that are not windows.
// It has no model node, so it carries a fault table of its own, to which nothing in this class
// adds an entry.
class PlainObject final : public NotImplementedBase<IDispatch>, private ComObject {
public:
    explicit PlainObject(std::shared_ptr<PageState> pState)
        : ComObject(std::move(pState), "plain object") {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        return DoQuery(riid, ppv, m_faults, {{&IID_IDispatch, this}});
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return DoAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DoRelease(); }

private:
    FaultTable m_faults;
};

} // namespace

// The caller owns the new object's one reference. Lack of memory throws from here, whereas the
// frames, window, document and plain objects made above are created inside PutObject, which
// catches it.
IWebBrowser2* NewBrowserObject(std::shared_ptr<PageState> pState) {
    return new BrowserObject(std::move(pState));
}

IHTMLDocument2* NewDocumentObject(std::shared_ptr<PageState> pState,
                                  std::shared_ptr<DocumentNode> pDocument) {
    return new DocumentObject(std::move(pState), std::move(pDocument));
}

IHTMLFramesCollection2* NewFramesObject(std::shared_ptr<PageState> pState,
                                        std::shared_ptr<DocumentNode> pDocument) {
    return new FramesObject(std::move(pState), std::move(pDocument));
}

IHTMLWindow2* NewWindowObject(std::shared_ptr<PageState> pState,
                              std::shared_ptr<FrameNode> pFrame) {
    return new WindowObject(std::move(pState), std::move(pFrame));
}

IDispatch* NewPlainObject(std::shared_ptr<PageState> pState) {
    return new PlainObject(std::move(pState));
}

} // namespace NavmarkBrowser
