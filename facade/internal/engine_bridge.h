// The two free functions that a facade registers with its engine for the length of a scan.
// The engine calls them like any registered callback; each hands the notification to the
// facade that its user data leads to, and skips a facade destroyed meanwhile.
#pragma once

namespace NavmarkIEHelper::Core {

void EngineItemAddedCallback(int nItem, int nUserData);
void EngineProgressStepCallback(int nCurrent, int nMax, int nUserData);

} // namespace NavmarkIEHelper::Core
