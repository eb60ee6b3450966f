// The class through which a C++ client scans a browser page and reads its items.
//
//   NavmarkIEHelper::NavmarkManagedCpp facade;
//   facade.add_AddItemEvent(NavmarkManagedCpp::AddItemEventHandler(&printer, &Printer::OnItem));
//   facade.ScanIEDocument(pBrowser, pDocument, nExpectedItems);
//   auto pInfo = facade.GetLinkInfoEx(0);
//
// Each facade owns one engine. A scan runs synchronously on the calling thread and raises the
// facade's two events on it while it runs. One facade is used by one thread at a time; only
// its event operations may be called from other threads, and they wait for a running raise.
//
// The class is compiled into the client: it holds the handlers and calls the library through
// its C interface (facade/navmark_facade.h), turning status codes back into the exceptions
// below and carrying a handler's exception through the library as a callback's failure. So no
// exception and no standard-library type crosses the library's boundary, and the client may
// be built with another compiler or runtime than the library.
#pragma once

#include "com/browser_interfaces.h"
#include "com/wide_string.h"
#include "facade/add_item_event_args.h"
#include "facade/client_errors.h"
#include "facade/event_handler.h"
#include "facade/handler_list.h"
#include "facade/managed_link_info.h"
#include "facade/navmark_facade.h"
#include "facade/progress_step_event_args.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace NavmarkIEHelper {

class FacadeTestAccess;

class NavmarkManagedCpp {
public:
    using AddItemEventArgs = NavmarkIEHelper::AddItemEventArgs;
    using ProgressStepEventArgs = NavmarkIEHelper::ProgressStepEventArgs;
    // Handlers receive the facade whose scan raised the event, and the event's argument.
    using AddItemEventHandler = EventHandler<NavmarkManagedCpp, AddItemEventArgs>;
    using ProgressStepEventHandler = EventHandler<NavmarkManagedCpp, ProgressStepEventArgs>;

    // A facade with its own engine and two fresh user-data values. When the engine cannot be
    // allocated the facade is made without one: it scans nothing and finds nothing. Throws
    // std::bad_alloc when the facade itself cannot be, std::length_error when no user-data
    // value is left.
    NavmarkManagedCpp() : NavmarkManagedCpp(ClientErrors::CreateFacade()) {}
    // Runs the teardown if Dispose has not, makes the facade unreachable for the bridge and
    // waits for its raises running on other threads. Must not run while the facade's own scan
    // is running.
    virtual ~NavmarkManagedCpp() { NavmarkFacade_Destroy(m_pFacade); }
    // The process-wide list refers to the facade by its address.
    NavmarkManagedCpp(const NavmarkManagedCpp&) = delete;
    NavmarkManagedCpp& operator=(const NavmarkManagedCpp&) = delete;

    // Destroys the engine; a second call does nothing. Throws std::logic_error when called
    // while this facade's scan is running (from one of its own events).
    void Dispose() { ClientErrors::Check(NavmarkFacade_Dispose(m_pFacade), "Dispose"); }

    // Scans the document pDocument that the browser pWebBrowser shows (may be null: then no
    // status text is shown) and raises the events while it runs; nMaxItems is the item total
    // that the progress percentage is based on. Returns 0; without an engine it returns at
    // once, whatever the arguments. Throws std::logic_error when called while this facade's
    // scan is running, std::invalid_argument when pDocument is null, std::bad_alloc when
    // memory runs out, and lets an exception of a handler through (the same object) once the
    // registrations are removed and the references released.
    int ScanIEDocument(IUnknown* pWebBrowser, IUnknown* pDocument, int nMaxItems) {
        ClientErrors::Check(
            NavmarkFacade_ScanIEDocument(m_pFacade, pWebBrowser, pDocument, nMaxItems),
            "ScanIEDocument");
        return 0;
    }

    // A descriptor of item nItem if it is the last item of the list (as during its
    // item-added event), else null.
    std::unique_ptr<ManagedLinkInfo> GetLinkInfo(int nItem) const {
        NavmarkLinkInfo info{};
        return Descriptor(NavmarkFacade_GetLinkInfo(m_pFacade, nItem, &info), info, "GetLinkInfo");
    }
    // A descriptor of item nItem, any position of the list, else null.
    std::unique_ptr<ManagedLinkInfo> GetLinkInfoEx(int nItem) const {
        NavmarkLinkInfo info{};
        return Descriptor(NavmarkFacade_GetLinkInfoEx(m_pFacade, nItem, &info), info,
                          "GetLinkInfoEx");
    }
    // The text of item nIndex up to its first NUL if it is the last item of the list, else
    // nothing.
    std::optional<WideString> GetLinkString(int nIndex) const {
        static_assert(sizeof(OLECHAR) == sizeof(std::uint16_t));
        WideString wstr;
        std::int32_t nLength = 0;
        NavmarkStatus status = NavmarkFacade_GetLinkString(m_pFacade, nIndex, nullptr, 0, &nLength);
        while (status == NAVMARK_E_BUFFER_TOO_SMALL) {
            wstr.resize(static_cast<std::size_t>(nLength));
            status = NavmarkFacade_GetLinkString(m_pFacade, nIndex,
                                                 reinterpret_cast<std::uint16_t*>(wstr.data()),
                                                 nLength, &nLength);
        }
        if (status == NAVMARK_E_NOT_FOUND) {
            return std::nullopt;
        }
        ClientErrors::Check(status, "GetLinkString");
        wstr.resize(static_cast<std::size_t>(nLength));
        return wstr;
    }

    // Subscribe appends the handler; unsubscribe removes its last equal occurrence, if any.
    // Each waits for a raise running on another thread. A handler may subscribe and
    // unsubscribe during a raise; the change applies from the next raise on.
    void add_AddItemEvent(const AddItemEventHandler& eh) {
        const std::scoped_lock lock(m_mutexEvents);
        AddItemEvent.Add(eh);
    }
    void remove_AddItemEvent(const AddItemEventHandler& eh) {
        const std::scoped_lock lock(m_mutexEvents);
        AddItemEvent.Remove(eh);
    }
    void add_ProgressStepEvent(const ProgressStepEventHandler& eh) {
        const std::scoped_lock lock(m_mutexEvents);
        ProgressStepEvent.Add(eh);
    }
    void remove_ProgressStepEvent(const ProgressStepEventHandler& eh) {
        const std::scoped_lock lock(m_mutexEvents);
        ProgressStepEvent.Remove(eh);
    }

    // Raise the event of the facade registered under nUserData. Throw std::out_of_range, and
    // raise nothing, when nUserData is no position of the process-wide list or its facade has
    // been destroyed, also on another thread during the call; let a handler's exception through.
    static void ItemAddedCallbackMethod(int nItem, int nUserData) {
        ClientErrors::Check(NavmarkFacade_RaiseItemAdded(nItem, nUserData),
                            "ItemAddedCallbackMethod");
    }
    static void ProgressCallbackMethod(int nCurrent, int nMax, int nUserData) {
        ClientErrors::Check(NavmarkFacade_RaiseProgressStep(nCurrent, nMax, nUserData),
                            "ProgressCallbackMethod");
    }

    // The facade's handle in the library's C interface.
    NavmarkFacade* Handle() const noexcept { return m_pFacade; }

protected:
    // Call every handler in subscription order, under the facade's lock.
    void raise_AddItemEvent(NavmarkManagedCpp& sender, AddItemEventArgs& args) {
        const std::scoped_lock lock(m_mutexEvents);
        AddItemEvent.Raise(sender, args);
    }
    void raise_ProgressStepEvent(NavmarkManagedCpp& sender, ProgressStepEventArgs& args) {
        const std::scoped_lock lock(m_mutexEvents);
        ProgressStepEvent.Raise(sender, args);
    }

private:
    friend class FacadeTestAccess;

    // Takes over pFacade and connects the library's two callbacks to this object's events.
    explicit NavmarkManagedCpp(NavmarkFacade* pFacade) noexcept : m_pFacade(pFacade) {
        NavmarkFacade_SetAddItemCallback(m_pFacade, &OnItemAdded, this);
        NavmarkFacade_SetProgressStepCallback(m_pFacade, &OnProgressStep, this);
    }

    static std::unique_ptr<ManagedLinkInfo>
    Descriptor(NavmarkStatus status, const NavmarkLinkInfo& info, const char* pszOperation) {
        if (status == NAVMARK_E_NOT_FOUND) {
            return nullptr;
        }
        ClientErrors::Check(status, pszOperation);
        return std::make_unique<ManagedLinkInfo>(static_cast<LinkKind>(info.LinkKind),
                                                 info.DocIndex, info.MainIndex, info.SubIndex);
    }

    // The library's callbacks: each raises the event on the facade it was set with, and
    // hands a handler's exception back as a failure, to be rethrown where the library returns.
    static std::int32_t NAVMARK_CALL OnItemAdded(void* pContext, NavmarkFacade* /*pSender*/,
                                                 NavmarkAddItemEventArgs* pArgs) noexcept {
        try {
            auto& facade = *static_cast<NavmarkManagedCpp*>(pContext);
            AddItemEventArgs args(pArgs->ItemIndex);
            facade.raise_AddItemEvent(facade, args);
            pArgs->ItemIndex = args.ItemIndex();
            return 0;
        } catch (...) {
            ClientErrors::KeepHandlerError(std::current_exception());
            return 1;
        }
    }
    static std::int32_t NAVMARK_CALL OnProgressStep(void* pContext, NavmarkFacade* /*pSender*/,
                                                    NavmarkProgressStepEventArgs* pArgs) noexcept {
        try {
            auto& facade = *static_cast<NavmarkManagedCpp*>(pContext);
            ProgressStepEventArgs args(pArgs->Value, pArgs->ValueMax);
            facade.raise_ProgressStepEvent(facade, args);
            pArgs->Value = args.Value();
            pArgs->ValueMax = args.ValueMax();
            return 0;
        } catch (...) {
            ClientErrors::KeepHandlerError(std::current_exception());
            return 1;
        }
    }

    NavmarkFacade* const m_pFacade;
    HandlerList<AddItemEventHandler> AddItemEvent;
    HandlerList<ProgressStepEventHandler> ProgressStepEvent;
    // Held by the six event operations for their whole run; re-entrant, so that a handler may
    // subscribe during a raise.
    std::recursive_mutex m_mutexEvents;
};

} // namespace NavmarkIEHelper

// The free functions of the bridge, for clients that call it as the engine does.
#include "facade/callback_bridge.h"
