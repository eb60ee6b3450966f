/*
 * Gives tests a view into a facade's private state and a way to build a facade whose engine
 * allocation fails. Reads of one facade's own members take no lock. Reads of the process-wide
 * counter and list hold m_mutexCallbackObjects for that single read, so values from two calls need
 * not belong to the same moment.
 */
#include "facade/facade_test_access.h"

#include "engine/navmark_cpp.h"

#include <new>

namespace NavmarkIEHelper {

namespace {

// Leaves only by the exception, so it needs no return statement.
std::unique_ptr<NavmarkCpp> FailEngineAllocation() {
    throw std::bad_alloc();
}

} // namespace

NavmarkManagedCpp FacadeTestAccess::MakeWithFailedEngineAllocation() {
    return NavmarkManagedCpp(&FailEngineAllocation);
}

bool FacadeTestAccess::HasEngine(const NavmarkManagedCpp& facade) {
    return facade.m_pNavmarkCpp != nullptr;
}

bool FacadeTestAccess::EngineHoldsRegistrations(NavmarkManagedCpp& facade) {
    if (!facade.m_pNavmarkCpp) {
        return false;
    }
    NavmarkCpp& engine = *facade.m_pNavmarkCpp;
    bool bHolds = false;
    // The engine is probed by trying to add the entry. Success means it was absent, so it is
    // removed again to leave the engine as found; a refusal means it was already there and must
    // stay.
    if (engine.AddItemCallbackFn(&ItemAddedCallbackFunction, facade.m_nAddItemUserData)) {
        engine.RemoveItemCallbackFn(&ItemAddedCallbackFunction, facade.m_nAddItemUserData);
    } else {
        bHolds = true;
    }
    if (engine.AddProgressStepCallbackFn(&ProgressStepCallbackFunction,
                                         facade.m_nProgressStepUserData)) {
        engine.RemoveProgressStepCallbackFn(&ProgressStepCallbackFunction,
                                            facade.m_nProgressStepUserData);
    } else {
        // One surviving registration of either type is enough for a true result.
        bHolds = true;
    }
    return bHolds;
}

std::int32_t FacadeTestAccess::AddItemUserData(const NavmarkManagedCpp& facade) {
    return facade.m_nAddItemUserData;
}

std::int32_t FacadeTestAccess::ProgressStepUserData(const NavmarkManagedCpp& facade) {
    return facade.m_nProgressStepUserData;
}

std::int32_t FacadeTestAccess::CallbacksCounter() {
    const std::scoped_lock lock(NavmarkManagedCpp::m_mutexCallbackObjects);
    return NavmarkManagedCpp::m_nCallbacksCounter;
}

std::int32_t FacadeTestAccess::CallbackObjectCount() {
    const std::scoped_lock lock(NavmarkManagedCpp::m_mutexCallbackObjects);
    return NavmarkManagedCpp::m_pArrayCallbackObjects.Count();
}

std::size_t FacadeTestAccess::CallbackObjectCapacity() {
    const std::scoped_lock lock(NavmarkManagedCpp::m_mutexCallbackObjects);
    return NavmarkManagedCpp::m_pArrayCallbackObjects.Capacity();
}

} // namespace NavmarkIEHelper
