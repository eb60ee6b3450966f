/*
 * Walks a document and the documents in its frames through their COM interfaces and adds up steps.
 * CountProgressSteps asks the object for IHTMLDocument2 and hands it to DocumentSteps, which
 * counts the document's own collections and then calls itself for each frame document it can
 * reach. Whatever cannot be obtained adds nothing and the walk goes on, so the result is a total
 * of what could be read, never an error.
 */
#include "browser/common/progress_steps.h"

#include "com/collection_access.h"
#include "com/owned_bstr.h"

using NavmarkEngine::ComPtr;
using NavmarkEngine::FetchItem;
using NavmarkEngine::MakeIndexVariant;
using NavmarkEngine::Obtained;
using NavmarkEngine::OwnedBstr;
using NavmarkEngine::OwnedVariant;
using NavmarkEngine::QueryAs;
using NavmarkEngine::ReadLength;

namespace NavmarkBrowser {

namespace {

// The getter comes as a member pointer, so links, embeds and applets share one path; a failed
// getter or a missing collection counts as 0.
LONG CollectionSteps(IHTMLDocument2* pDocument,
                     HRESULT (IHTMLDocument2::*get)(IHTMLElementCollection**)) {
    ComPtr<IHTMLElementCollection> pCollection;
    if (!Obtained((pDocument->*get)(pCollection.Put()), pCollection)) {
        return 0;
    }
    return ReadLength(pCollection.Get());
}

LONG FormSteps(IHTMLDocument2* pDocument) {
    ComPtr<IHTMLElementCollection> pForms;
    if (!Obtained(pDocument->get_forms(pForms.Put()), pForms)) {
        return 0;
    }
    const LONG nForms = ReadLength(pForms.Get());
    // The forms themselves are counted up front, so a form whose elements cannot be read still
    // counts. Two forms with 5 and 3 elements give 2 + 5 + 3 = 10.
    LONG nSteps = nForms;
    for (LONG i = 0; i < nForms; ++i) {
        const auto pForm =
            QueryAs<IHTMLElement>(FetchItem(pForms.Get(), i).Get(), IID_IHTMLElement);
        ComPtr<IDispatch> pAllDispatch;
        if (!pForm || !Obtained(pForm->get_all(pAllDispatch.Put()), pAllDispatch)) {
            continue;
        }
        if (const auto pAll =
                QueryAs<IHTMLElementCollection>(pAllDispatch.Get(), IID_IHTMLElementCollection)) {
            nSteps += ReadLength(pAll.Get());
        }
    }
    return nSteps;
}

LONG DocumentSteps(IHTMLDocument2* pDocument) {
    LONG nSteps = 0;
    ComPtr<IHTMLElement> pBody;
    OwnedBstr bstrTag;
    // The tag is compared exactly, in upper case. A document with another body element, or none,
    // adds no steps of its own, but its frames are still walked below.
    if (Obtained(pDocument->get_body(pBody.Put()), pBody) &&
        Obtained(pBody->get_tagName(bstrTag.Put()), bstrTag) &&
        bstrTag.View() == WideStringView(u"BODY")) {
        nSteps += CollectionSteps(pDocument, &IHTMLDocument2::get_links);
        nSteps += FormSteps(pDocument);
        nSteps += CollectionSteps(pDocument, &IHTMLDocument2::get_embeds);
        nSteps += CollectionSteps(pDocument, &IHTMLDocument2::get_applets);
    }
    ComPtr<IHTMLFramesCollection2> pFrames;
    if (!Obtained(pDocument->get_frames(pFrames.Put()), pFrames)) {
        return nSteps;
    }
    const LONG nFrames = ReadLength(pFrames.Get());
    for (LONG i = 0; i < nFrames; ++i) {
        VARIANT varIndex = MakeIndexVariant(i);
        OwnedVariant varWindow;
        if (FAILED(pFrames->item(&varIndex, varWindow.Ptr()))) {
            varWindow.Abandon();
            continue;
        }
        // The type is tested first because the variant's pointer member means something only under
        // VT_DISPATCH.
        if (V_VT(varWindow.Ptr()) != VT_DISPATCH || V_DISPATCH(varWindow.Ptr()) == nullptr) {
            continue;
        }
        const auto pWindow = QueryAs<IHTMLWindow2>(V_DISPATCH(varWindow.Ptr()), IID_IHTMLWindow2);
        ComPtr<IHTMLDocument2> pFrameDocument;
        if (pWindow && Obtained(pWindow->get_document(pFrameDocument.Put()), pFrameDocument)) {
            nSteps += DocumentSteps(pFrameDocument.Get());
        }
    }
    return nSteps;
}

} // namespace

int CountProgressSteps(IUnknown* pDocument) {
    const auto pDocument2 = QueryAs<IHTMLDocument2>(pDocument, IID_IHTMLDocument2);
    return pDocument2 ? static_cast<int>(DocumentSteps(pDocument2.Get())) : 0;
}

} // namespace NavmarkBrowser
