// The browser, document, frames collection and window objects.
#include "browser/chromium/com_object.h"
#include "browser/chromium/objects.h"
#include "browser/text/utf_text.h"

namespace NavmarkChromium {

namespace {

// Runs the body of an operation on a document's model, guarded: E_FAIL when the document cannot
// be read.
template <class Body>
HRESULT WithModel(DocumentState& document, Body body) noexcept {
    return Guarded([&] {
        // Model() reads the page on its first call and keeps the outcome, so later questions cost
        // no round trip. A failed read is kept too: from then on each operation that comes through
        // here gives E_FAIL. The pointer leads into the DocumentState itself and is good only
        // while that object lives.
        const DocumentModel* pModel = document.Model();
        return pModel == nullptr ? E_FAIL : body(*pModel);
    });
}

class BrowserObject final : public IWebBrowser2, private ComObject {
public:
    explicit BrowserObject(std::shared_ptr<PageSession> pSession)
        : ComObject("browser"), m_pSession(std::move(pSession)) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        return Answer(riid, ppv, {{&IID_IWebBrowser2, this}, {&IID_IDispatch, this}});
    }
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }

    // Shows the text as the window's status text in the page; the write is not waited for.
    HRESULT put_StatusText(BSTR StatusText) override {
        return Guarded([&] {
            // A null BSTR counts as an empty text. SysStringLen gives the stored length, so a text
            // with a null character inside is kept whole.
            WideString strText(StatusText == nullptr
                                   ? WideString()
                                   : WideString(StatusText, SysStringLen(StatusText)));
            // The inner handler notes in the session what failed before E_FAIL goes back. The text
            // is recorded only after PostLatest has returned without throwing, and can be moved
            // then because the UTF-8 copy is already made.
            try {
                m_pSession->PostLatest(
                    m_pSession->TopWorld(),
                    PageScript::SetStatusText(NavmarkText::Utf8FromWide(strText)));
            } catch (const std::exception& error) {
                m_pSession->RecordFailure(std::string("showing a status text: ") + error.what());
                return E_FAIL;
            }
            m_pSession->RecordStatusText(std::move(strText));
            return S_OK;
        });
    }

private:
    std::shared_ptr<PageSession> m_pSession;
};

class DocumentObject final : public IHTMLDocument2, private ComObject {
public:
    // The base is set up before the members, so Describe() runs while pDocument still holds the
    // pointer. The label is made from what is known now: with the model still unread it says "a
    // document not read yet".
    explicit DocumentObject(std::shared_ptr<DocumentState> pDocument)
        : ComObject("document " + pDocument->Describe()), m_pDocument(std::move(pDocument)) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        return Answer(riid, ppv, {{&IID_IHTMLDocument2, this}, {&IID_IDispatch, this}});
    }
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }

    HRESULT get_body(IHTMLElement** p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = nullptr;
        return WithModel(*m_pDocument, [&](const DocumentModel& model) {
            // A document without a body is no error: the caller gets S_OK with a null pointer and
            // has to test both.
            if (model.pBody) {
                *p = NewElementObject(m_pDocument, model.pBody);
            }
            return S_OK;
        });
    }
    HRESULT get_links(IHTMLElementCollection** p) override {
        return Collection(p, &DocumentModel::pLinks, "links");
    }
    HRESULT get_forms(IHTMLElementCollection** p) override {
        return Collection(p, &DocumentModel::pForms, "forms");
    }
    HRESULT get_embeds(IHTMLElementCollection** p) override {
        return Collection(p, &DocumentModel::pEmbeds, "embeds");
    }
    HRESULT get_applets(IHTMLElementCollection** p) override {
        return Collection(p, &DocumentModel::pApplets, "applets");
    }
    HRESULT get_frames(IHTMLFramesCollection2** p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = nullptr;
        // The model itself is not used, but asking for it makes an unreadable document fail here
        // with E_FAIL, before a frames object is handed out.
        return WithModel(*m_pDocument, [&](const DocumentModel&) {
            *p = NewFramesObject(m_pDocument);
            return S_OK;
        });
    }

private:
    using ListMember = std::shared_ptr<const ElementList> DocumentModel::*;

    // The new collection shares the model's list, so repeated calls give separate objects over the
    // same elements. For a folder the list is empty, not null, and the collection has length 0.
    HRESULT Collection(IHTMLElementCollection** p, ListMember list, const char* pszName) {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = nullptr;
        return WithModel(*m_pDocument, [&](const DocumentModel& model) {
            *p = NewCollectionObject(m_pDocument, model.*list,
                                     std::string(pszName) + " of " + m_pDocument->Describe());
            return S_OK;
        });
    }

    // When the last holder lets go, DocumentState's destructor, if the session is still open,
    // flushes the queued writes, so the time of the final Release matters.
    std::shared_ptr<DocumentState> m_pDocument;
};

class FramesObject final : public IHTMLFramesCollection2, private ComObject {
public:
    explicit FramesObject(std::shared_ptr<DocumentState> pDocument)
        : ComObject("frames of " + pDocument->Describe()), m_pDocument(std::move(pDocument)) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        return Answer(riid, ppv, {{&IID_IHTMLFramesCollection2, this}, {&IID_IDispatch, this}});
    }
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }

    HRESULT item(VARIANT* pvarIndex, VARIANT* pvarResult) override {
        if (pvarIndex == nullptr || pvarResult == nullptr) {
            return E_POINTER;
        }
        // VariantInit marks the result empty without freeing an old value, which the caller has to
        // clear first. It runs before the index is read, so both pointers must not name the same
        // variant.
        VariantInit(pvarResult);
        return WithModel(*m_pDocument, [&](const DocumentModel& model) {
            // The type is tested first because V_I4 has meaning only for VT_I4. With two frames, 0
            // and 1 pass, while 2, -1 or a name in a BSTR give E_INVALIDARG.
            if (V_VT(pvarIndex) != VT_I4 || V_I4(pvarIndex) < 0 ||
                static_cast<std::size_t>(V_I4(pvarIndex)) >= model.vecFrames.size()) {
                return E_INVALIDARG;
            }
            // The window only notes the frame's number, so a frame of another origin gets one too;
            // access is decided in get_document. The result is filled after the window exists, so
            // an exception leaves it VT_EMPTY.
            IHTMLWindow2* pWindow =
                NewWindowObject(m_pDocument, static_cast<std::size_t>(V_I4(pvarIndex)));
            V_VT(pvarResult) = VT_DISPATCH;
            V_DISPATCH(pvarResult) = pWindow;
            return S_OK;
        });
    }

    HRESULT get_length(LONG* p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = 0;
        return WithModel(*m_pDocument, [&](const DocumentModel& model) {
            *p = static_cast<LONG>(model.vecFrames.size());
            return S_OK;
        });
    }

private:
    std::shared_ptr<DocumentState> m_pDocument;
};

class WindowObject final : public IHTMLWindow2, private ComObject {
public:
    WindowObject(std::shared_ptr<DocumentState> pParent, std::size_t nFrame)
        : ComObject("window of frame " + std::to_string(nFrame) + " of " + pParent->Describe()),
          m_pParent(std::move(pParent)), m_nFrame(nFrame) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        return Answer(riid, ppv, {{&IID_IHTMLWindow2, this}, {&IID_IDispatch, this}});
    }
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }

    // Fails with E_ACCESSDENIED where the frame's origin differs from its parent's.
    HRESULT get_document(IHTMLDocument2** p) override {
        if (p == nullptr) {
            return E_POINTER;
        }
        *p = nullptr;
        return Guarded([&] {
            std::shared_ptr<DocumentState> pDocument;
            // The first call resolves the frame and the parent keeps the outcome: a refusal or
            // failure repeats without a new try, and successes share one DocumentState. S_OK does
            // not promise a readable document, as its own model is read only at the first question
            // about it.
            const HRESULT hr = m_pParent->FrameDocument(m_nFrame, pDocument);
            if (SUCCEEDED(hr) && pDocument) {
                *p = NewDocumentObject(std::move(pDocument));
            }
            return hr;
        });
    }

private:
    std::shared_ptr<DocumentState> m_pParent;
    std::size_t m_nFrame;
};

} // namespace

IWebBrowser2* NewBrowserObject(std::shared_ptr<PageSession> pSession) {
    return new BrowserObject(std::move(pSession));
}

IHTMLDocument2* NewDocumentObject(std::shared_ptr<DocumentState> pDocument) {
    return new DocumentObject(std::move(pDocument));
}

IHTMLFramesCollection2* NewFramesObject(std::shared_ptr<DocumentState> pDocument) {
    return new FramesObject(std::move(pDocument));
}

// nFrame is not checked here: FramesObject::item has tested it against the model, and
// FrameDocument tests it again.
IHTMLWindow2* NewWindowObject(std::shared_ptr<DocumentState> pParent, std::size_t nFrame) {
    return new WindowObject(std::move(pParent), nFrame);
}

} // namespace NavmarkChromium
