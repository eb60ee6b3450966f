/*
 * Runs a scan: ScanIEDocument takes the document and the browser, then RecurseFrames and
 * WalkFrames call each other to visit that document and its frames depth first. Each visited
 * document takes the next number from nDoc, one counter passed by reference through the whole
 * recursion. ScanScope keeps the engine marked as busy until the scan is left.
 */
#include "engine/navmark_cpp.h"

#include "engine/owned_bstr.h"
#include "engine/owned_variant.h"

#include <cstdio>
#include <exception>

using namespace NavmarkEngine;

namespace {

// Ends a scan on every way out of it, exceptions included: the browser reference is released
// and the engine is idle again.
class ScanScope {
public:
    ScanScope(bool& bScanRunning, ComPtr<IWebBrowser2>& pWebBrowser2) noexcept
        : m_bScanRunning(bScanRunning), m_pWebBrowser2(pWebBrowser2) {
        m_bScanRunning = true;
    }
    ScanScope(const ScanScope&) = delete;
    ScanScope& operator=(const ScanScope&) = delete;
    // The flag falls last, so a scan started while the browser reference is being released is
    // still refused.
    ~ScanScope() {
        m_pWebBrowser2.Reset();
        m_bScanRunning = false;
    }

private:
    bool& m_bScanRunning;
    ComPtr<IWebBrowser2>& m_pWebBrowser2;
};

} // namespace

NavmarkCpp::NavmarkCpp() = default;

NavmarkCpp::~NavmarkCpp() {
    if (m_bScanRunning) {
        // Destroying the engine from inside one of its own notifications would pull the walk
        // out from under the scan; stop rather than touch freed memory.
        std::fputs("NavmarkCpp destroyed during its own scan\n", stderr);
        std::terminate();
    }
    ReleaseObjects();
}

int NavmarkCpp::ScanIEDocument(void* pVoidBrowser, void* pVoidDoc, int nMaxItems) {
    // This test must come before the ScanScope: a refused inner call that built one would drop the
    // running scan's browser and clear its flag on return.
    if (pVoidDoc == nullptr || m_bScanRunning) {
        return 0;
    }
    ComPtr<IHTMLDocument2> pDocument2 =
        QueryAs<IHTMLDocument2>(static_cast<IUnknown*>(pVoidDoc), IID_IHTMLDocument2);
    if (!pDocument2) {
        return 0;
    }

    ScanScope scope(m_bScanRunning, m_pWebBrowser2);
    if (pVoidBrowser != nullptr) {
        m_pWebBrowser2 =
            QueryAs<IWebBrowser2>(static_cast<IUnknown*>(pVoidBrowser), IID_IWebBrowser2);
    }
    m_nProgressValue = 0;
    m_nMaxItems = nMaxItems;
    ReleaseObjects();

    // RecurseFrames counts up before use, so the top document is 0. If its first frame holds a
    // frame of its own, those two get 1 and 2, and the top document's second frame gets 3.
    int nDoc = -1;
    RecurseFrames(pDocument2.Get(), nDoc);
    pDocument2.Reset();
    m_pWebBrowser2.Reset();
    return 0;
}

void NavmarkCpp::RecurseFrames(IHTMLDocument2* pDocument2, int& nDoc) {
    ++nDoc;
    const int nThisDoc = nDoc;
    {
        ComPtr<IHTMLElement> pBody;
        OwnedBstr bstrTagName;
        // A body with another tag, such as FRAMESET, adds no items here, but the document keeps
        // its number and its frames are still walked.
        if (Obtained(pDocument2->get_body(pBody.Put()), pBody) &&
            Obtained(pBody->get_tagName(bstrTagName.Put()), bstrTagName) &&
            bstrTagName.View() == WideStringView(OLESTR("BODY"))) {
            CollectDocument(pDocument2, nThisDoc);
        }
    }
    WalkFrames(pDocument2, nDoc);
}

// The order of the blocks is the order of the items within a document. A collection that can't be
// obtained is skipped and the rest still run.
void NavmarkCpp::CollectDocument(IHTMLDocument2* pDocument2, int nDoc) {
    // Each collection is requested just before its collector and released right after it.
    {
        ComPtr<IHTMLElementCollection> pLinks;
        if (Obtained(pDocument2->get_links(pLinks.Put()), pLinks)) {
            AddLinks(pLinks.Get(), nDoc);
        }
    }
    {
        ComPtr<IHTMLElementCollection> pForms;
        if (Obtained(pDocument2->get_forms(pForms.Put()), pForms)) {
            AddForms(pForms.Get(), nDoc);
        }
    }
    {
        ComPtr<IHTMLElementCollection> pEmbeds;
        if (Obtained(pDocument2->get_embeds(pEmbeds.Put()), pEmbeds)) {
            AddEmbeds(pEmbeds.Get(), nDoc);
        }
    }
    {
        ComPtr<IHTMLElementCollection> pApplets;
        if (Obtained(pDocument2->get_applets(pApplets.Put()), pApplets)) {
            AddApplets(pApplets.Get(), nDoc);
        }
    }
}

void NavmarkCpp::WalkFrames(IHTMLDocument2* pDocument2, int& nDoc) {
    ComPtr<IHTMLFramesCollection2> pFrames;
    if (!Obtained(pDocument2->get_frames(pFrames.Put()), pFrames)) {
        return;
    }
    LONG nFrames = 0;
    if (FAILED(pFrames->get_length(&nFrames))) {
        return;
    }
    // A frame whose window or document can't be obtained is passed over without taking a number,
    // and the loop goes on.
    for (LONG i = 0; i < nFrames; ++i) {
        ComPtr<IHTMLWindow2> pWindow;
        {
            VARIANT varIndex = MakeIndexVariant(i);
            OwnedVariant varResult;
            if (FAILED(pFrames->item(&varIndex, varResult.Ptr()))) {
                varResult.Abandon();
                continue;
            }
            if (V_VT(varResult.Ptr()) == VT_DISPATCH && V_DISPATCH(varResult.Ptr()) != nullptr) {
                pWindow = QueryAs<IHTMLWindow2>(V_DISPATCH(varResult.Ptr()), IID_IHTMLWindow2);
            }
        }
        if (!pWindow) {
            continue;
        }
        ComPtr<IHTMLDocument2> pFrameDocument;
        if (Obtained(pWindow->get_document(pFrameDocument.Put()), pFrameDocument)) {
            RecurseFrames(pFrameDocument.Get(), nDoc);
        }
    }
}
