// The two free functions of the bridge, as the engine calls them: each hands a notification to
// the facade that its user data leads to.
#pragma once

#include "facade/navmark_managed_cpp.h"

namespace NavmarkIEHelper {

// Calls NavmarkManagedCpp::ItemAddedCallbackMethod(nItem, nUserData).
inline void ItemAddedCallbackFunction(int nItem, int nUserData) {
    NavmarkManagedCpp::ItemAddedCallbackMethod(nItem, nUserData);
}
// Calls NavmarkManagedCpp::ProgressCallbackMethod(nCurrent, nMax, nUserData).
inline void ProgressStepCallbackFunction(int nCurrent, int nMax, int nUserData) {
    NavmarkManagedCpp::ProgressCallbackMethod(nCurrent, nMax, nUserData);
}

} // namespace NavmarkIEHelper
