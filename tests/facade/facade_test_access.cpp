/*
 * Looks inside a facade for tests by resolving its handle to a FacadeCore and reading that core's
 * members. Questions about one facade go through CoreOf, while the process-wide counter and
 * callback list are static members read under the mutex they share. The engine probe briefly
 * changes what it inspects, adding registrations and taking them back.
 */
#include "facade_test_access.h"

#include "engine/navmark_cpp.h"
#include "facade/internal/engine_bridge.h"
#include "facade/internal/facade_core.h"

#include <new>

namespace NavmarkIEHelper {

namespace {

using Core::FacadeCore;

std::unique_ptr<NavmarkCpp> FailEngineAllocation() {
    // Throwing, rather than returning null, makes Create meet the exception that a real failed
    // allocation raises.
    throw std::bad_alloc();
}

const FacadeCore& CoreOf(const NavmarkManagedCpp& facade) {
    return FacadeCore::FromHandle(*facade.Handle());
}

} // namespace

NavmarkManagedCpp FacadeTestAccess::MakeWithFailedEngineAllocation() {
    return NavmarkManagedCpp(&FacadeCore::Create(&FailEngineAllocation));
}

bool FacadeTestAccess::HasEngine(const NavmarkManagedCpp& facade) {
    return CoreOf(facade).m_pEngine != nullptr;
}

bool FacadeTestAccess::EngineHoldsRegistrations(const NavmarkManagedCpp& facade) {
    const FacadeCore& core = CoreOf(facade);
    NavmarkCpp* pEngine = core.m_pEngine.get();
    if (pEngine == nullptr) {
        return false;
    }
    bool bHolds = false;
    // A refused add is read as this function and user data being registered already. An accepted
    // add must be undone at once, or the probe would itself leave a registration behind.
    if (pEngine->AddItemCallbackFn(&Core::EngineItemAddedCallback, core.AddItemUserData())) {
        pEngine->RemoveItemCallbackFn(&Core::EngineItemAddedCallback, core.AddItemUserData());
    } else {
        bHolds = true;
    }
    if (pEngine->AddProgressStepCallbackFn(&Core::EngineProgressStepCallback,
                                           core.ProgressStepUserData())) {
        pEngine->RemoveProgressStepCallbackFn(&Core::EngineProgressStepCallback,
                                              core.ProgressStepUserData());
    } else {
        bHolds = true;
    }
    return bHolds;
}

std::int32_t FacadeTestAccess::AddItemUserData(const NavmarkManagedCpp& facade) {
    return CoreOf(facade).AddItemUserData();
}

std::int32_t FacadeTestAccess::ProgressStepUserData(const NavmarkManagedCpp& facade) {
    return CoreOf(facade).ProgressStepUserData();
}

std::int32_t FacadeTestAccess::CallbacksCounter() {
    // The result is copied before the lock is released. Each call locks afresh, so two readings
    // can straddle a construction on another thread.
    const std::scoped_lock lock(FacadeCore::m_mutexCallbackObjects);
    return FacadeCore::m_nCallbacksCounter;
}

std::int32_t FacadeTestAccess::CallbackObjectCount() {
    const std::scoped_lock lock(FacadeCore::m_mutexCallbackObjects);
    return FacadeCore::m_pArrayCallbackObjects.Count();
}

std::size_t FacadeTestAccess::CallbackObjectCapacity() {
    const std::scoped_lock lock(FacadeCore::m_mutexCallbackObjects);
    return FacadeCore::m_pArrayCallbackObjects.Capacity();
}

} // namespace NavmarkIEHelper
