// The scan call: the engine's scan, with the facade's callbacks connected for its length.
#include "engine/com_ptr.h"
#include "engine/navmark_cpp.h"
#include "facade/internal/facade_core.h"
#include "facade/internal/facade_error.h"
#include "facade/internal/scan_scope.h"

using NavmarkEngine::ComPtr;
using NavmarkEngine::QueryAs;

namespace NavmarkIEHelper::Core {

void FacadeCore::Scan(void* pWebBrowser, void* pDocument, int nMaxItems) {
    RefuseDuringOwnScan("ScanIEDocument called from a callback of the facade's own scan");
    if (!m_pEngine) {
        return;
    }
    if (pDocument == nullptr) {
        throw FacadeError(NAVMARK_E_INVALID_ARGUMENT, "ScanIEDocument: pDocument is null");
    }
    const ScanRunningScope running(m_bScanRunning);

    // The facade's own references for the scan's length: the browser's is taken first and,
    // declared after the document's, released first.
    ComPtr<IUnknown> pDocumentUnknown;
    const ComPtr<IUnknown> pBrowserUnknown =
        QueryAs<IUnknown>(static_cast<IUnknown*>(pWebBrowser), IID_IUnknown);
    pDocumentUnknown = QueryAs<IUnknown>(static_cast<IUnknown*>(pDocument), IID_IUnknown);

    // Removed before the references are released, on every way out.
    const BridgeRegistration registration(*m_pEngine, m_nAddItemUserData, m_nProgressStepUserData);
    m_pEngine->ScanIEDocument(pBrowserUnknown.Get(), pDocumentUnknown.Get(), nMaxItems);
}

} // namespace NavmarkIEHelper::Core
