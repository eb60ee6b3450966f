// The scan call: the engine's scan, with the facade's events connected for its length.
#include "engine/com_ptr.h"
#include "engine/navmark_cpp.h"
#include "facade/navmark_managed_cpp.h"
#include "facade/scan_scope.h"

#include <stdexcept>

namespace NavmarkIEHelper {

int NavmarkManagedCpp::ScanIEDocument(IUnknown* pWebBrowser, IUnknown* pDocument, int nMaxItems) {
    RefuseDuringOwnScan("ScanIEDocument");
    if (!m_pNavmarkCpp) {
        return 0;
    }
    if (pDocument == nullptr) {
        throw std::invalid_argument("NavmarkManagedCpp::ScanIEDocument: pDocument is null");
    }
    const ScanRunningScope running(m_bScanRunning);

    // The facade's own references for the scan's length: the browser's is taken first and,
    // declared after the document's, released first.
    ComPtr<IUnknown> pDocumentUnknown;
    const ComPtr<IUnknown> pBrowserUnknown = QueryAs<IUnknown>(pWebBrowser, IID_IUnknown);
    pDocumentUnknown = QueryAs<IUnknown>(pDocument, IID_IUnknown);

    // Removed before the references are released, on every way out.
    const BridgeRegistration registration(*m_pNavmarkCpp, m_nAddItemUserData,
                                          m_nProgressStepUserData);
    m_pNavmarkCpp->ScanIEDocument(pBrowserUnknown.Get(), pDocumentUnknown.Get(), nMaxItems);
    return 0;
}

} // namespace NavmarkIEHelper
