#include "engine/navmark_cpp.h"

#include "com/collection_access.h"
#include "com/owned_bstr.h"
#include "com/owned_variant.h"
#include "com/scope_exit.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

using namespace NavmarkEngine;

namespace {

// A document of the frame walk whose frames are being visited.
struct FrameWalkLevel {
    // Declared in the reverse of the order they are released in.
    ComPtr<IHTMLWindow2> pWindow;     // the frame's window; null for the scanned document
    ComPtr<IHTMLDocument2> pDocument; // the frame's document; null for the scanned document
    ComPtr<IHTMLFramesCollection2> pFrames;
    LONG nFrames = 0;
    LONG nNext = 0; // the next position to visit
};

// The walk's stack of documents. Pages nest a few frames deep, so the first levels live in
// the walk itself and only deeper nesting allocates.
class FrameWalkStack {
public:
    FrameWalkStack() = default;
    FrameWalkStack(const FrameWalkStack&) = delete;
    FrameWalkStack& operator=(const FrameWalkStack&) = delete;
    // An exception leaves the innermost documents first, as a recursion would unwind.
    ~FrameWalkStack() {
        while (!Empty()) {
            Pop();
        }
    }

    bool Empty() const noexcept { return m_nSize == 0; }
    FrameWalkLevel& Top() noexcept { return At(m_nSize - 1); }

    void Push(FrameWalkLevel&& level) {
        if (m_nSize < m_arrayNear.size()) {
            m_arrayNear[m_nSize] = std::move(level);
        } else {
            m_vecFar.push_back(std::move(level));
        }
        ++m_nSize;
    }

    // Releases the frames collection, then the document, then the window.
    void Pop() noexcept {
        FrameWalkLevel& level = Top();
        level.pFrames.Reset();
        level.pDocument.Reset();
        level.pWindow.Reset();
        if (m_nSize > m_arrayNear.size()) {
            m_vecFar.pop_back();
        }
        --m_nSize;
    }

private:
    FrameWalkLevel& At(std::size_t nIndex) noexcept {
        return nIndex < m_arrayNear.size() ? m_arrayNear[nIndex]
                                           : m_vecFar[nIndex - m_arrayNear.size()];
    }

    std::array<FrameWalkLevel, 8> m_arrayNear;
    std::vector<FrameWalkLevel> m_vecFar;
    std::size_t m_nSize = 0;
};

// The document's frames collection and its length; false when it has no frames to walk.
bool OpenFrames(IHTMLDocument2* pDocument2, FrameWalkLevel& level) {
    if (!Obtained(pDocument2->get_frames(level.pFrames.Put()), level.pFrames)) {
        return false;
    }
    level.nFrames = ReadLength(level.pFrames.Get());
    if (level.nFrames <= 0) {
        level.pFrames.Reset();
        return false;
    }
    return true;
}

// The window of the frame at position i; null when the frame is skipped.
ComPtr<IHTMLWindow2> FrameWindow(IHTMLFramesCollection2* pFrames, LONG i) {
    VARIANT varIndex = MakeIndexVariant(i);
    OwnedVariant varResult;
    if (FAILED(pFrames->item(&varIndex, varResult.Ptr()))) {
        varResult.Abandon();
        return {};
    }
    if (V_VT(varResult.Ptr()) == VT_DISPATCH && V_DISPATCH(varResult.Ptr()) != nullptr) {
        return QueryAs<IHTMLWindow2>(V_DISPATCH(varResult.Ptr()), IID_IHTMLWindow2);
    }
    return {};
}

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
    if (pVoidDoc == nullptr || m_bScanRunning) {
        return 0;
    }
    ComPtr<IHTMLDocument2> pDocument2 =
        QueryAs<IHTMLDocument2>(static_cast<IUnknown*>(pVoidDoc), IID_IHTMLDocument2);
    if (!pDocument2) {
        return 0;
    }

    // Ends the scan on every way out of it: the browser reference is released and the engine
    // is idle again.
    m_bScanRunning = true;
    const ScopeExit endScan([this]() noexcept {
        m_pWebBrowser2.Reset();
        m_bScanRunning = false;
    });
    if (pVoidBrowser != nullptr) {
        m_pWebBrowser2 =
            QueryAs<IWebBrowser2>(static_cast<IUnknown*>(pVoidBrowser), IID_IWebBrowser2);
    }
    m_nProgressValue = 0;
    m_nMaxItems = nMaxItems;
    ReleaseObjects();

    int nDoc = -1;
    RecurseFrames(pDocument2.Get(), nDoc);
    pDocument2.Reset();
    m_pWebBrowser2.Reset();
    return 0;
}

void NavmarkCpp::RecurseFrames(IHTMLDocument2* pDocument2, int& nDoc) {
    // Depth first in pre-order, as a recursion over the frames would go, but with the state of
    // each document whose frames are being visited on an explicit stack, so that no depth of
    // frame nesting can exhaust the call stack.
    FrameWalkStack stack;
    VisitDocument(pDocument2, nDoc);
    {
        FrameWalkLevel top;
        if (OpenFrames(pDocument2, top)) {
            stack.Push(std::move(top));
        }
    }
    while (!stack.Empty()) {
        FrameWalkLevel& level = stack.Top();
        if (level.nNext >= level.nFrames) {
            stack.Pop();
            continue;
        }
        ComPtr<IHTMLWindow2> pWindow = FrameWindow(level.pFrames.Get(), level.nNext++);
        if (!pWindow) {
            continue;
        }
        ComPtr<IHTMLDocument2> pFrameDocument;
        if (!Obtained(pWindow->get_document(pFrameDocument.Put()), pFrameDocument)) {
            continue;
        }
        VisitDocument(pFrameDocument.Get(), nDoc);
        FrameWalkLevel child;
        if (OpenFrames(pFrameDocument.Get(), child)) {
            // The frame's document and window stay held until its own frames are walked.
            child.pDocument = std::move(pFrameDocument);
            child.pWindow = std::move(pWindow);
            stack.Push(std::move(child));
        }
    }
}

void NavmarkCpp::VisitDocument(IHTMLDocument2* pDocument2, int& nDoc) {
    ++nDoc;
    ComPtr<IHTMLElement> pBody;
    OwnedBstr bstrTagName;
    if (Obtained(pDocument2->get_body(pBody.Put()), pBody) &&
        Obtained(pBody->get_tagName(bstrTagName.Put()), bstrTagName) &&
        bstrTagName.View() == WideStringView(OLESTR("BODY"))) {
        CollectDocument(pDocument2, nDoc);
    }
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
