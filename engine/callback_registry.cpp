#include "engine/navmark_cpp.h"

using namespace NavmarkEngine;

namespace {

template <class Fn>
bool AddCallback(std::map<int, Fn>& map, Fn pfn, int nUserData) {
    return map.emplace(nUserData, pfn).second;
}

template <class Fn>
bool RemoveCallback(std::map<int, Fn>& map, int nUserData) {
    return map.erase(nUserData) != 0;
}

// Calls every registered function in ascending order of its key, each with its own key last.
// The walk runs over the live map and, after each call returns, moves on to the next larger
// key than the one just called, looked up afresh: a function may remove its own entry (or any
// other) during its call without the walk touching a removed entry. An entry added during the
// walk with a larger key than the current one is called in the same walk.
template <class Fn, class... Args>
void NotifyAll(const std::map<int, Fn>& map, Args... args) {
    auto it = map.begin();
    while (it != map.end()) {
        const int nKey = it->first;
        const Fn pfn = it->second;
        pfn(args..., nKey);
        it = map.upper_bound(nKey);
    }
}

} // namespace

bool NavmarkCpp::AddItemCallbackFn(ItemAddedCallbackFn pfnItemAddedCallback, int nUserData) {
    return AddCallback(m_mapItemAddedCallbacks, pfnItemAddedCallback, nUserData);
}

bool NavmarkCpp::RemoveItemCallbackFn(ItemAddedCallbackFn /*pfnItemAddedCallback*/, int nUserData) {
    return RemoveCallback(m_mapItemAddedCallbacks, nUserData);
}

bool NavmarkCpp::AddProgressStepCallbackFn(ProgressStepCallbackFn pfnProgressCallback,
                                           int nUserData) {
    return AddCallback(m_mapProgressStepCallbacks, pfnProgressCallback, nUserData);
}

bool NavmarkCpp::RemoveProgressStepCallbackFn(ProgressStepCallbackFn /*pfnProgressCallback*/,
                                              int nUserData) {
    return RemoveCallback(m_mapProgressStepCallbacks, nUserData);
}

void NavmarkCpp::NotifyItemAdded(int nIndex) {
    NotifyAll(m_mapItemAddedCallbacks, nIndex);
}

void NavmarkCpp::NotifyProgressStep(int nValue, int nMaxValue) {
    NotifyAll(m_mapProgressStepCallbacks, nValue, nMaxValue);
}
