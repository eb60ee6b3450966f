// FacadeCore, the one facade behind the C interface: its life (its engine and user-data
// values at creation, disposal, destruction through the process-wide list that owns it), the
// road from an engine notification to its callbacks, the lookups into the engine's list, and
// the scan call.
#include "facade/internal/facade_core.h"

#include "com/com_ptr.h"
#include "com/scope_exit.h"
#include "engine/navmark_cpp.h"
#include "facade/internal/engine_bridge.h"
#include "facade/internal/facade_error.h"

#include <cstdint>
#include <new>

using NavmarkEngine::ComPtr;
using NavmarkEngine::QueryAs;

namespace NavmarkIEHelper::Core {

// A facade's life: its engine and user-data values at creation, disposal, and destruction
// through the process-wide list that owns it.

std::mutex FacadeCore::m_mutexCallbackObjects;
std::int32_t FacadeCore::m_nCallbacksCounter = 0;
CallbackObjectArray FacadeCore::m_pArrayCallbackObjects;

FacadeCore::FacadeCore(EngineAllocation pfnAllocateEngine, std::int32_t nAddItemUserData,
                       std::int32_t nProgressStepUserData)
    : m_nAddItemUserData(nAddItemUserData), m_nProgressStepUserData(nProgressStepUserData) {
    try {
        m_pEngine = pfnAllocateEngine();
    } catch (const std::bad_alloc&) {
        // Without an engine the facade still takes its two values and entries.
    }
}

FacadeCore::~FacadeCore() = default;

FacadeCore& FacadeCore::Create(EngineAllocation pfnAllocateEngine) {
    const std::scoped_lock lock(m_mutexCallbackObjects);
    if (m_nCallbacksCounter > INT32_MAX - 2) {
        throw FacadeError(NAVMARK_E_NO_USER_DATA_LEFT, "no user-data values left");
    }
    // Everything that can fail comes first, so that the counter and the list change together
    // or not at all.
    m_pArrayCallbackObjects.Reserve(2);
    auto pFacade = std::make_shared<FacadeCore>(pfnAllocateEngine, m_nCallbacksCounter,
                                                m_nCallbacksCounter + 1);
    m_nCallbacksCounter += 2;
    m_pArrayCallbackObjects.Append(pFacade);
    m_pArrayCallbackObjects.Append(pFacade);
    return *pFacade;
}

void FacadeCore::Destroy(FacadeCore& facade) noexcept {
    std::shared_ptr<FacadeCore> pOwned;
    {
        const std::scoped_lock lock(m_mutexCallbackObjects);
        pOwned = m_pArrayCallbackObjects.Take(facade.m_nAddItemUserData);
        m_pArrayCallbackObjects.Take(facade.m_nProgressStepUserData);
    }
    facade.DetachCallbacks();
    // The last owner frees the facade: this one, or a scan or raise still running with it.
}

void FacadeCore::Dispose() {
    RefuseDuringOwnScan("Dispose called from a callback of the facade's own scan");
    m_pEngine.reset();
}

void FacadeCore::RefuseDuringOwnScan(const char* pszWhat) const {
    if (m_bScanRunning) {
        // The running scan still walks the engine's item list and its registrations.
        throw FacadeError(NAVMARK_E_NESTED_CALL, pszWhat);
    }
}

// The road from an engine notification, or a direct raise, to a facade's callback: the
// lookup of the facade by its user data, and the call, which its destruction waits for.

namespace {

// The callbacks running on this thread, innermost first: a facade destroyed from one of its
// own callbacks must not wait for that callback to return.
struct RunningFrame {
    const FacadeCore* pFacade;
    RunningFrame* pOuter;
};
thread_local RunningFrame* t_pRunningFrames = nullptr;

int RunningOnThisThread(const FacadeCore& facade) noexcept {
    int nRunning = 0;
    for (const RunningFrame* pFrame = t_pRunningFrames; pFrame != nullptr;
         pFrame = pFrame->pOuter) {
        nRunning += pFrame->pFacade == &facade ? 1 : 0;
    }
    return nRunning;
}

} // namespace

void EngineItemAddedCallback(int nItem, int nUserData) {
    FacadeCore::EngineItemAdded(nItem, nUserData);
}

void EngineProgressStepCallback(int nCurrent, int nMax, int nUserData) {
    FacadeCore::EngineProgressStep(nCurrent, nMax, nUserData);
}

// One running call of a callback: counted, and on this thread's list of running frames.
class FacadeCore::RunningCallback {
public:
    explicit RunningCallback(FacadeCore& facade) noexcept
        : m_facade(facade), m_frame{&facade, t_pRunningFrames} {
        t_pRunningFrames = &m_frame;
    }
    RunningCallback(const RunningCallback&) = delete;
    RunningCallback& operator=(const RunningCallback&) = delete;
    ~RunningCallback() {
        t_pRunningFrames = m_frame.pOuter;
        const std::scoped_lock lock(m_facade.m_mutexCallbacks);
        --m_facade.m_nCallbacksRunning;
        m_facade.m_cvCallbacksIdle.notify_all();
    }

private:
    FacadeCore& m_facade;
    RunningFrame m_frame;
};

std::shared_ptr<FacadeCore> FacadeCore::Fetch(int nUserData, bool bQuietWhenGone) {
    std::shared_ptr<FacadeCore> pFacade;
    {
        // Held for the fetch alone, never while a callback runs; the fetched owner keeps the
        // facade alive whatever another thread does meanwhile.
        const std::scoped_lock lock(m_mutexCallbackObjects);
        pFacade = m_pArrayCallbackObjects.At(nUserData);
    }
    if (!pFacade && !bQuietWhenGone) {
        throw FacadeError(NAVMARK_E_NOT_FOUND, "no live facade under this user-data value");
    }
    return pFacade;
}

template <class Callback, class Args>
void FacadeCore::Call(const CallbackSlot<Callback>& slot, Args& args, bool bQuietWhenGone) {
    Callback pfnCallback = nullptr;
    void* pContext = nullptr;
    {
        const std::scoped_lock lock(m_mutexCallbacks);
        if (m_bDetached) {
            if (bQuietWhenGone) {
                return;
            }
            throw FacadeError(NAVMARK_E_NOT_FOUND, "the facade has been destroyed");
        }
        pfnCallback = slot.pfnCallback;
        pContext = slot.pContext;
        if (pfnCallback == nullptr) {
            return;
        }
        ++m_nCallbacksRunning;
    }
    std::int32_t nResult = 0;
    {
        const RunningCallback running(*this);
        nResult = pfnCallback(pContext, this, &args);
    }
    if (nResult != 0) {
        throw CallbackFailure{};
    }
}

void FacadeCore::DetachCallbacks() noexcept {
    std::unique_lock lock(m_mutexCallbacks);
    m_bDetached = true;
    m_addItem = {};
    m_progressStep = {};
    const int nOwn = RunningOnThisThread(*this);
    m_cvCallbacksIdle.wait(lock, [&] { return m_nCallbacksRunning == nOwn; });
}

void FacadeCore::SetAddItemCallback(NavmarkAddItemCallback pfnCallback, void* pContext) noexcept {
    const std::scoped_lock lock(m_mutexCallbacks);
    if (!m_bDetached) {
        m_addItem = {pfnCallback, pContext};
    }
}

void FacadeCore::SetProgressStepCallback(NavmarkProgressStepCallback pfnCallback,
                                         void* pContext) noexcept {
    const std::scoped_lock lock(m_mutexCallbacks);
    if (!m_bDetached) {
        m_progressStep = {pfnCallback, pContext};
    }
}

void FacadeCore::RaiseItemAdded(int nItem, int nUserData) {
    NavmarkAddItemEventArgs args{nItem};
    const auto pFacade = Fetch(nUserData, false);
    pFacade->Call(pFacade->m_addItem, args, false);
}

void FacadeCore::RaiseProgressStep(int nCurrent, int nMax, int nUserData) {
    NavmarkProgressStepEventArgs args{nCurrent, nMax};
    const auto pFacade = Fetch(nUserData, false);
    pFacade->Call(pFacade->m_progressStep, args, false);
}

void FacadeCore::EngineItemAdded(int nItem, int nUserData) {
    NavmarkAddItemEventArgs args{nItem};
    if (const auto pFacade = Fetch(nUserData, true)) {
        pFacade->Call(pFacade->m_addItem, args, true);
    }
}

void FacadeCore::EngineProgressStep(int nCurrent, int nMax, int nUserData) {
    NavmarkProgressStepEventArgs args{nCurrent, nMax};
    if (const auto pFacade = Fetch(nUserData, true)) {
        pFacade->Call(pFacade->m_progressStep, args, true);
    }
}

// The three lookups into the engine's list. Without an engine they find nothing, as for a
// position that has no record.

const LinkInfo* FacadeCore::GetLinkInfo(int nItem) const {
    return m_pEngine ? m_pEngine->GetLinkInfo(nItem) : nullptr;
}

const LinkInfo* FacadeCore::GetLinkInfoEx(int nItem) const {
    return m_pEngine ? m_pEngine->GetLinkInfoEx(nItem) : nullptr;
}

std::optional<WideStringView> FacadeCore::GetLinkString(int nIndex) const {
    const LinkInfo* pRecord = GetLinkInfo(nIndex);
    if (pRecord == nullptr) {
        return std::nullopt;
    }
    // The record keeps a text's embedded NULs; the string ends at the first one.
    const WideStringView wstrText(pRecord->m_strText);
    return wstrText.substr(0, wstrText.find(OLECHAR{0}));
}

// The scan call: the engine's scan, with the facade's callbacks connected for its length.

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
