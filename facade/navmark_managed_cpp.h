// The class through which a client scans a browser page and reads its items.
//
//   NavmarkIEHelper::NavmarkManagedCpp facade;
//   facade.add_AddItemEvent(NavmarkManagedCpp::AddItemEventHandler(&printer, &Printer::OnItem));
//   facade.ScanIEDocument(pBrowser, pDocument, nExpectedItems);
//   auto pInfo = facade.GetLinkInfoEx(0);
//
// Each facade owns one engine. A scan runs synchronously on the calling thread and raises the
// facade's two events on it while it runs. One facade is used by one thread at a time; only
// its event operations may be called from other threads, and they wait for a running raise.
#pragma once

#include "engine/browser_interfaces.h"
#include "engine/wide_string.h"
#include "facade/add_item_event_args.h"
#include "facade/callback_bridge.h"
#include "facade/callback_object_array.h"
#include "facade/event_handler.h"
#include "facade/export.h"
#include "facade/handler_list.h"
#include "facade/managed_link_info.h"
#include "facade/progress_step_event_args.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class NavmarkCpp;

namespace NavmarkIEHelper {

class FacadeTestAccess;

class NAVMARK_API NavmarkManagedCpp {
public:
    using AddItemEventArgs = NavmarkIEHelper::AddItemEventArgs;
    using ProgressStepEventArgs = NavmarkIEHelper::ProgressStepEventArgs;
    // Handlers receive the facade whose scan raised the event, and the event's argument.
    using AddItemEventHandler = EventHandler<NavmarkManagedCpp, AddItemEventArgs>;
    using ProgressStepEventHandler = EventHandler<NavmarkManagedCpp, ProgressStepEventArgs>;

    // A facade with its own engine and two fresh user-data values. When the engine cannot be
    // allocated the facade is made without one: it scans nothing and finds nothing.
    NavmarkManagedCpp();
    // Runs the teardown if Dispose has not, and makes the facade unreachable for the bridge.
    // Must not run while the facade's own scan is running.
    virtual ~NavmarkManagedCpp();
    // The process-wide list refers to the facade by its address.
    NavmarkManagedCpp(const NavmarkManagedCpp&) = delete;
    NavmarkManagedCpp& operator=(const NavmarkManagedCpp&) = delete;

    // Destroys the engine; a second call does nothing. Throws std::logic_error when called
    // while this facade's scan is running (from one of its own events).
    void Dispose();

    // Scans the document pDocument that the browser pWebBrowser shows (may be null: then no
    // status text is shown) and raises the events while it runs; nMaxItems is the item total
    // that the progress percentage is based on. Returns 0; without an engine it returns at
    // once, whatever the arguments. Throws std::logic_error when called while this facade's
    // scan is running, std::invalid_argument when pDocument is null, and lets an exception of
    // a handler through once the registrations are removed and the references released.
    int ScanIEDocument(IUnknown* pWebBrowser, IUnknown* pDocument, int nMaxItems);

    // A descriptor of item nItem if it is the last item of the list (as during its
    // item-added event), else null.
    std::unique_ptr<ManagedLinkInfo> GetLinkInfo(int nItem) const;
    // A descriptor of item nItem, any position of the list, else null.
    std::unique_ptr<ManagedLinkInfo> GetLinkInfoEx(int nItem) const;
    // The text of item nIndex up to its first NUL if it is the last item of the list, else
    // nothing.
    std::optional<WideString> GetLinkString(int nIndex) const;

    // Subscribe appends the handler; unsubscribe removes its last equal occurrence, if any.
    // Each waits for a raise running on another thread. A handler may subscribe and
    // unsubscribe during a raise; the change applies from the next raise on.
    void add_AddItemEvent(const AddItemEventHandler& eh);
    void remove_AddItemEvent(const AddItemEventHandler& eh);
    void add_ProgressStepEvent(const ProgressStepEventHandler& eh);
    void remove_ProgressStepEvent(const ProgressStepEventHandler& eh);

    // Raise the event of the facade registered under nUserData. Throw std::out_of_range, and
    // raise nothing, when nUserData is no position of the process-wide list or its facade has
    // been destroyed.
    static void ItemAddedCallbackMethod(int nItem, int nUserData);
    static void ProgressCallbackMethod(int nCurrent, int nMax, int nUserData);

protected:
    // Call every handler in subscription order, under the facade's lock.
    void raise_AddItemEvent(NavmarkManagedCpp& sender, AddItemEventArgs& args);
    void raise_ProgressStepEvent(NavmarkManagedCpp& sender, ProgressStepEventArgs& args);

private:
    friend class FacadeTestAccess;

    // Allocates the engine; throws std::bad_alloc when it cannot.
    using EngineAllocation = std::unique_ptr<NavmarkCpp> (*)();
    explicit NavmarkManagedCpp(EngineAllocation pfnAllocateEngine);

    void Teardown() noexcept;
    void RefuseDuringOwnScan(const char* pszOperation) const;
    static NavmarkManagedCpp& FetchCallbackObject(int nUserData);

    void OnItemAdded(int nItem);
    void OnProgressStep(int nCurrent, int nMax);

    HandlerList<AddItemEventHandler> AddItemEvent;
    HandlerList<ProgressStepEventHandler> ProgressStepEvent;
    std::unique_ptr<NavmarkCpp> m_pNavmarkCpp;
    std::int32_t m_nAddItemUserData = 0;
    std::int32_t m_nProgressStepUserData = 0;
    // Held by the six event operations for their whole run; re-entrant, so that a handler may
    // subscribe during a raise.
    std::recursive_mutex m_mutexEvents;
    // True while ScanIEDocument runs; a nested scan or a disposal is then refused.
    bool m_bScanRunning = false;

    // Process-wide: the next user-data value and the facades that the values lead to, both
    // guarded by m_mutexCallbackObjects. The lock is held only to hand out values, to mark a
    // destroyed facade's entries gone and to fetch one entry, never while an event is raised.
    static std::mutex m_mutexCallbackObjects;
    static std::int32_t m_nCallbacksCounter;
    static CallbackObjectArray m_pArrayCallbackObjects;
};

} // namespace NavmarkIEHelper
