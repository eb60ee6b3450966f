// The facade as the library holds it: the engine, the two user-data values, the client's
// callbacks, and the process-wide list through which the engine's notifications reach them.
// The C interface (facade/c_interface.cpp) is its only way out of the library.
#pragma once

#include "com/wide_string.h"
#include "engine/link_info.h"
#include "facade/internal/callback_object_array.h"
#include "facade/navmark_facade.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class NavmarkCpp;

namespace NavmarkIEHelper {
class FacadeTestAccess;
} // namespace NavmarkIEHelper

// The handle type of the C interface; every handle is a Core::FacadeCore.
struct NavmarkFacade {};

namespace NavmarkIEHelper::Core {

class FacadeCore final : public NavmarkFacade, public std::enable_shared_from_this<FacadeCore> {
public:
    // Allocates the engine; throws std::bad_alloc when it cannot.
    using EngineAllocation = std::unique_ptr<NavmarkCpp> (*)();

    // A new facade, owned by the process-wide list until Destroy. When the engine cannot be
    // allocated the facade is made without one. Throws std::bad_alloc, or FacadeError when no
    // user-data value is left.
    static FacadeCore& Create(EngineAllocation pfnAllocateEngine);
    // Makes the facade unreachable through the list, detaches its callbacks, waits for those
    // running on other threads, and gives up the list's ownership: the facade is freed now,
    // or when a scan or raise that still holds it ends.
    static void Destroy(FacadeCore& facade) noexcept;
    static FacadeCore& FromHandle(NavmarkFacade& handle) noexcept {
        return static_cast<FacadeCore&>(handle);
    }

    // Use Create; public for the shared ownership alone.
    FacadeCore(EngineAllocation pfnAllocateEngine, std::int32_t nAddItemUserData,
               std::int32_t nProgressStepUserData);
    FacadeCore(const FacadeCore&) = delete;
    FacadeCore& operator=(const FacadeCore&) = delete;
    ~FacadeCore();

    // Destroys the engine; FacadeError (nested call) during the facade's own scan.
    void Dispose();
    // FacadeError for a nested call or a null document; a callback's failure leaves as
    // CallbackFailure once the registrations are removed and the references released.
    void Scan(void* pWebBrowser, void* pDocument, int nMaxItems);

    const LinkInfo* GetLinkInfo(int nItem) const;
    const LinkInfo* GetLinkInfoEx(int nItem) const;
    std::optional<WideStringView> GetLinkString(int nIndex) const;

    void SetAddItemCallback(NavmarkAddItemCallback pfnCallback, void* pContext) noexcept;
    void SetProgressStepCallback(NavmarkProgressStepCallback pfnCallback, void* pContext) noexcept;

    // The direct path: raise the event of the facade under nUserData; FacadeError (not found)
    // when there is no live facade under it, whether it was destroyed before or during the call.
    static void RaiseItemAdded(int nItem, int nUserData);
    static void RaiseProgressStep(int nCurrent, int nMax, int nUserData);
    // The engine's path during a scan: the same, but a facade destroyed meanwhile is skipped.
    static void EngineItemAdded(int nItem, int nUserData);
    static void EngineProgressStep(int nCurrent, int nMax, int nUserData);

    std::int32_t AddItemUserData() const noexcept { return m_nAddItemUserData; }
    std::int32_t ProgressStepUserData() const noexcept { return m_nProgressStepUserData; }

private:
    // The seam of the library's own tests, compiled only into their build.
    friend class NavmarkIEHelper::FacadeTestAccess;

    template <class Callback>
    struct CallbackSlot {
        Callback pfnCallback = nullptr;
        void* pContext = nullptr;
    };
    class RunningCallback;

    static std::shared_ptr<FacadeCore> Fetch(int nUserData, bool bQuietWhenGone);
    template <class Callback, class Args>
    void Call(const CallbackSlot<Callback>& slot, Args& args, bool bQuietWhenGone);
    void DetachCallbacks() noexcept;
    void RefuseDuringOwnScan(const char* pszWhat) const;

    std::unique_ptr<NavmarkCpp> m_pEngine;
    const std::int32_t m_nAddItemUserData;
    const std::int32_t m_nProgressStepUserData;
    // True while Scan runs; a nested scan or a disposal is then refused.
    bool m_bScanRunning = false;

    // The callbacks and the count of their calls running, guarded by m_mutexCallbacks. A
    // detached facade calls nothing more; its destruction waits on m_cvCallbacksIdle until
    // only the calls of its own thread still run.
    std::mutex m_mutexCallbacks;
    std::condition_variable m_cvCallbacksIdle;
    CallbackSlot<NavmarkAddItemCallback> m_addItem;
    CallbackSlot<NavmarkProgressStepCallback> m_progressStep;
    int m_nCallbacksRunning = 0;
    bool m_bDetached = false;

    // Process-wide: the next user-data value and the facades the values lead to, guarded by
    // m_mutexCallbackObjects, which is held only to hand out values, take a destroyed facade's
    // entries out and fetch one entry, never while a callback runs.
    static std::mutex m_mutexCallbackObjects;
    static std::int32_t m_nCallbacksCounter;
    static CallbackObjectArray m_pArrayCallbackObjects;
};

// A callback's failure, unwinding the engine's scan up to the C interface.
struct CallbackFailure {};

} // namespace NavmarkIEHelper::Core
