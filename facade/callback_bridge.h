// The two free functions that a facade registers with its engine for the length of a scan.
// The engine calls them like any registered callback; each hands the notification to the
// facade that its user data leads to.
#pragma once

#include "facade/export.h"

namespace NavmarkIEHelper {

// Calls NavmarkManagedCpp::ItemAddedCallbackMethod(nItem, nUserData).
NAVMARK_API void ItemAddedCallbackFunction(int nItem, int nUserData);
// Calls NavmarkManagedCpp::ProgressCallbackMethod(nCurrent, nMax, nUserData).
NAVMARK_API void ProgressStepCallbackFunction(int nCurrent, int nMax, int nUserData);

} // namespace NavmarkIEHelper
