// The six event operations, each under the facade's re-entrant lock for its whole run, and the
// notifiers that build an event's argument object and raise it.
#include "facade/navmark_managed_cpp.h"

namespace NavmarkIEHelper {

void NavmarkManagedCpp::add_AddItemEvent(const AddItemEventHandler& eh) {
    const std::scoped_lock lock(m_mutexEvents);
    AddItemEvent.Add(eh);
}

void NavmarkManagedCpp::remove_AddItemEvent(const AddItemEventHandler& eh) {
    const std::scoped_lock lock(m_mutexEvents);
    AddItemEvent.Remove(eh);
}

// The lock stays held while the handlers run. Being re-entrant, it lets a handler subscribe or
// unsubscribe on the same thread, while other threads wait until the raise is over.
void NavmarkManagedCpp::raise_AddItemEvent(NavmarkManagedCpp& sender, AddItemEventArgs& args) {
    const std::scoped_lock lock(m_mutexEvents);
    AddItemEvent.Raise(sender, args);
}

void NavmarkManagedCpp::add_ProgressStepEvent(const ProgressStepEventHandler& eh) {
    const std::scoped_lock lock(m_mutexEvents);
    ProgressStepEvent.Add(eh);
}

void NavmarkManagedCpp::remove_ProgressStepEvent(const ProgressStepEventHandler& eh) {
    const std::scoped_lock lock(m_mutexEvents);
    ProgressStepEvent.Remove(eh);
}

void NavmarkManagedCpp::raise_ProgressStepEvent(NavmarkManagedCpp& sender,
                                                ProgressStepEventArgs& args) {
    const std::scoped_lock lock(m_mutexEvents);
    ProgressStepEvent.Raise(sender, args);
}

// The argument object lives on this stack frame, so a handler must not keep a reference to it
// after returning.
void NavmarkManagedCpp::OnItemAdded(int nItem) {
    AddItemEventArgs args(nItem);
    raise_AddItemEvent(*this, args);
}

// Runs on the thread that delivers the notification and returns only after the raise has finished,
// so slow handlers hold up the caller.
void NavmarkManagedCpp::OnProgressStep(int nCurrent, int nMax) {
    ProgressStepEventArgs args(nCurrent, nMax);
    raise_ProgressStepEvent(*this, args);
}

} // namespace NavmarkIEHelper
