// The road from an engine notification to a facade's event: the free function the engine
// calls, the lookup of the facade by its user data, and its notifier.
#include "facade/callback_bridge.h"

#include "facade/navmark_managed_cpp.h"

namespace NavmarkIEHelper {

void ItemAddedCallbackFunction(int nItem, int nUserData) {
    NavmarkManagedCpp::ItemAddedCallbackMethod(nItem, nUserData);
}

void ProgressStepCallbackFunction(int nCurrent, int nMax, int nUserData) {
    NavmarkManagedCpp::ProgressCallbackMethod(nCurrent, nMax, nUserData);
}

void NavmarkManagedCpp::ItemAddedCallbackMethod(int nItem, int nUserData) {
    FetchCallbackObject(nUserData).OnItemAdded(nItem);
}

void NavmarkManagedCpp::ProgressCallbackMethod(int nCurrent, int nMax, int nUserData) {
    FetchCallbackObject(nUserData).OnProgressStep(nCurrent, nMax);
}

NavmarkManagedCpp& NavmarkManagedCpp::FetchCallbackObject(int nUserData) {
    // Held for the fetch alone, never while the event is raised.
    const std::scoped_lock lock(m_mutexCallbackObjects);
    return m_pArrayCallbackObjects.At(nUserData);
}

} // namespace NavmarkIEHelper
