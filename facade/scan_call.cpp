// The scan call: the engine's scan, with the facade's callbacks connected for its length.
#include "engine/com_ptr.h"
#include "engine/navmark_cpp.h"
#include "engine/scope_exit.h"
#include "facade/internal/engine_bridge.h"
#include "facade/internal/facade_core.h"
#include "facade/internal/facade_error.h"

using NavmarkEngine::ComPtr;
using NavmarkEngine::QueryAs;

namespace NavmarkIEHelper::Core {

namespace {

// The two bridge functions, registered with the engine under the facade's user-data values.
class BridgeRegistration {
public:
    BridgeRegistration(NavmarkCpp& engine, int nAddItemUserData, int nProgressStepUserData)
        : m_engine(engine), m_nAddItemUserData(nAddItemUserData),
          m_nProgressStepUserData(nProgressStepUserData) {
        // An existing entry holds the same function under the same value; either way the
        // function is registered afterwards, so the results do not matter.
        m_engine.AddItemCallbackFn(&EngineItemAddedCallback, m_nAddItemUserData);
        try {
            m_engine.AddProgressStepCallbackFn(&EngineProgressStepCallback,
                                               m_nProgressStepUserData);
        } catch (...) {
            m_engine.RemoveItemCallbackFn(&EngineItemAddedCallback, m_nAddItemUserData);
            throw;
        }
    }
    BridgeRegistration(const BridgeRegistration&) = delete;
    BridgeRegistration& operator=(const BridgeRegistration&) = delete;
    ~BridgeRegistration() {
        m_engine.RemoveItemCallbackFn(&EngineItemAddedCallback, m_nAddItemUserData);
        m_engine.RemoveProgressStepCallbackFn(&EngineProgressStepCallback, m_nProgressStepUserData);
    }

private:
    NavmarkCpp& m_engine;
    const int m_nAddItemUserData;
    const int m_nProgressStepUserData;
};

} // namespace

void FacadeCore::Scan(void* pWebBrowser, void* pDocument, int nMaxItems) {
    RefuseDuringOwnScan("ScanIEDocument called from a callback of the facade's own scan");
    if (!m_pEngine) {
        return;
    }
    if (pDocument == nullptr) {
        throw FacadeError(NAVMARK_E_INVALID_ARGUMENT, "ScanIEDocument: pDocument is null");
    }
    m_bScanRunning = true;
    const NavmarkEngine::ScopeExit endScan([this]() noexcept { m_bScanRunning = false; });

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
