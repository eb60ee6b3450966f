// A facade's life: its engine and user-data values at creation, disposal, and destruction
// through the process-wide list that owns it.
#include "engine/navmark_cpp.h"
#include "facade/internal/facade_core.h"
#include "facade/internal/facade_error.h"

#include <cstdint>
#include <new>

namespace NavmarkIEHelper::Core {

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

} // namespace NavmarkIEHelper::Core
