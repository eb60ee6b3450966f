// A facade's life: its engine and user-data values at construction, teardown by disposal or
// destruction, and the process-wide state that construction draws on.
#include "engine/navmark_cpp.h"
#include "facade/navmark_managed_cpp.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

namespace NavmarkIEHelper {

namespace {

std::unique_ptr<NavmarkCpp> AllocateEngine() {
    return std::make_unique<NavmarkCpp>();
}

} // namespace

std::mutex NavmarkManagedCpp::m_mutexCallbackObjects;
std::int32_t NavmarkManagedCpp::m_nCallbacksCounter = 0;
CallbackObjectArray NavmarkManagedCpp::m_pArrayCallbackObjects;

NavmarkManagedCpp::NavmarkManagedCpp() : NavmarkManagedCpp(&AllocateEngine) {}

NavmarkManagedCpp::NavmarkManagedCpp(EngineAllocation pfnAllocateEngine) {
    try {
        m_pNavmarkCpp = pfnAllocateEngine();
    } catch (const std::bad_alloc&) {
        // Without an engine the facade still takes its two values and entries.
    }

    const std::scoped_lock lock(m_mutexCallbackObjects);
    if (m_nCallbacksCounter > INT32_MAX - 2) {
        throw std::length_error("NavmarkManagedCpp: no user-data values left");
    }
    // Room first, so that the counter and the list change together or not at all.
    m_pArrayCallbackObjects.Reserve(2);
    m_nAddItemUserData = m_nCallbacksCounter++;
    m_pArrayCallbackObjects.Append(this);
    m_nProgressStepUserData = m_nCallbacksCounter++;
    m_pArrayCallbackObjects.Append(this);
}

NavmarkManagedCpp::~NavmarkManagedCpp() {
    {
        const std::scoped_lock lock(m_mutexCallbackObjects);
        m_pArrayCallbackObjects.MarkGone(m_nAddItemUserData);
        m_pArrayCallbackObjects.MarkGone(m_nProgressStepUserData);
    }
    Teardown();
}

void NavmarkManagedCpp::Dispose() {
    RefuseDuringOwnScan("Dispose");
    Teardown();
}

void NavmarkManagedCpp::Teardown() noexcept {
    // Resetting makes every later teardown find no engine, whichever route it takes.
    m_pNavmarkCpp.reset();
}

void NavmarkManagedCpp::RefuseDuringOwnScan(const char* pszOperation) const {
    if (m_bScanRunning) {
        // The running scan still walks the engine's item list and its registrations.
        throw std::logic_error(std::string("NavmarkManagedCpp::") + pszOperation +
                               " called from inside an event of the facade's own scan");
    }
}

} // namespace NavmarkIEHelper
