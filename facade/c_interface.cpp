// The library's exported C interface: each entry runs its work inside a guard that turns every
// error into a status, so that no exception ever leaves the library.
#include "engine/navmark_cpp.h"
#include "facade/internal/facade_core.h"
#include "facade/internal/facade_error.h"
#include "facade/internal/link_info_copy.h"
#include "facade/navmark_facade.h"

#include <cstring>
#include <new>

using NavmarkIEHelper::Core::CallbackFailure;
using NavmarkIEHelper::Core::FacadeCore;
using NavmarkIEHelper::Core::FacadeError;

namespace {

// The function is noexcept, so an exception that got past these handlers would end the process;
// the final catch-all is what prevents that. CallbackFailure stands for a callback that returned a
// nonzero result, and a FacadeError brings its own status along.
template <class Work>
NavmarkStatus Guarded(Work&& work) noexcept {
    try {
        work();
        return NAVMARK_OK;
    } catch (const CallbackFailure&) {
        return NAVMARK_E_CALLBACK_FAILED;
    } catch (const FacadeError& error) {
        return error.Status();
    } catch (const std::bad_alloc&) {
        return NAVMARK_E_OUT_OF_MEMORY;
    } catch (...) {
        return NAVMARK_E_INTERNAL;
    }
}

// Runs work on the facade behind a handle; a null handle is an invalid argument.
template <class Work>
NavmarkStatus OnFacade(NavmarkFacade* pHandle, Work&& work) noexcept {
    // Tested before the handle is dereferenced for FromHandle.
    if (pHandle == nullptr) {
        return NAVMARK_E_INVALID_ARGUMENT;
    }
    return Guarded([&] { work(FacadeCore::FromHandle(*pHandle)); });
}

// Handed to FacadeCore::Create as a function pointer. The facade's constructor swallows a
// bad_alloc thrown here, so creation can still succeed with a facade that has no engine.
std::unique_ptr<NavmarkCpp> AllocateEngine() {
    return std::make_unique<NavmarkCpp>();
}

// Copies the record that lookup finds on the facade behind the handle into *pInfo.
template <class Lookup>
NavmarkStatus FindLinkInfo(NavmarkFacade* pHandle, NavmarkLinkInfo* pInfo,
                           Lookup&& lookup) noexcept {
    if (pInfo == nullptr) {
        return NAVMARK_E_INVALID_ARGUMENT;
    }
    // Stays null both when the lookup finds nothing and when it never ran, so the status has to be
    // tested before the pointer. *pInfo is written only once both tests have passed.
    const LinkInfo* pRecord = nullptr;
    const NavmarkStatus status =
        OnFacade(pHandle, [&](const FacadeCore& facade) { pRecord = lookup(facade); });
    if (status != NAVMARK_OK) {
        return status;
    }
    if (pRecord == nullptr) {
        return NAVMARK_E_NOT_FOUND;
    }
    *pInfo = NavmarkIEHelper::Core::CopyLinkInfo(*pRecord);
    return NAVMARK_OK;
}

} // namespace

extern "C" {

NavmarkStatus NAVMARK_CALL NavmarkFacade_Create(NavmarkFacade** ppFacade) {
    if (ppFacade == nullptr) {
        return NAVMARK_E_INVALID_ARGUMENT;
    }
    *ppFacade = nullptr;
    // The output is already null at this point, so a failed creation leaves the caller with a null
    // handle. The process-wide list owns the new facade; the handle is only a pointer to it and
    // gives the caller no ownership.
    return Guarded([&] { *ppFacade = &FacadeCore::Create(&AllocateEngine); });
}

// Null is accepted and does nothing. No guard is needed since FacadeCore::Destroy is noexcept. It
// waits for the facade's callbacks on other threads to return, but not for those on the calling
// thread, which could never finish while it waited.
NavmarkStatus NAVMARK_CALL NavmarkFacade_Destroy(NavmarkFacade* pFacade) {
    if (pFacade != nullptr) {
        FacadeCore::Destroy(FacadeCore::FromHandle(*pFacade));
    }
    return NAVMARK_OK;
}

// Releases the engine but leaves the handle valid until Destroy. Later lookups report
// NAVMARK_E_NOT_FOUND, and a later scan returns NAVMARK_OK without doing anything.
NavmarkStatus NAVMARK_CALL NavmarkFacade_Dispose(NavmarkFacade* pFacade) {
    return OnFacade(pFacade, [](FacadeCore& facade) { facade.Dispose(); });
}

NavmarkStatus NAVMARK_CALL NavmarkFacade_SetAddItemCallback(NavmarkFacade* pFacade,
                                                            NavmarkAddItemCallback pfnCallback,
                                                            void* pContext) {
    // Replaces the previous callback and context as a pair; a null callback turns the notification
    // off.
    return OnFacade(pFacade,
                    [&](FacadeCore& facade) { facade.SetAddItemCallback(pfnCallback, pContext); });
}

NavmarkStatus NAVMARK_CALL NavmarkFacade_SetProgressStepCallback(
    NavmarkFacade* pFacade, NavmarkProgressStepCallback pfnCallback, void* pContext) {
    return OnFacade(pFacade, [&](FacadeCore& facade) {
        facade.SetProgressStepCallback(pfnCallback, pContext);
    });
}

NavmarkStatus NAVMARK_CALL NavmarkFacade_ScanIEDocument(NavmarkFacade* pFacade, void* pWebBrowser,
                                                        void* pDocument, int32_t nMaxItems) {
    return OnFacade(pFacade, [&](FacadeCore& facade) {
        // Keeps the facade alive should a callback destroy it.
        const std::shared_ptr<FacadeCore> pKeep = facade.shared_from_this();
        // The core refuses a nested scan first, then returns quietly if there is no engine, and
        // only then rejects a null document.
        facade.Scan(pWebBrowser, pDocument, nMaxItems);
    });
}

NavmarkStatus NAVMARK_CALL NavmarkFacade_GetLinkInfo(NavmarkFacade* pFacade, int32_t nItem,
                                                     NavmarkLinkInfo* pInfo) {
    return FindLinkInfo(pFacade, pInfo,
                        [nItem](const FacadeCore& facade) { return facade.GetLinkInfo(nItem); });
}

NavmarkStatus NAVMARK_CALL NavmarkFacade_GetLinkInfoEx(NavmarkFacade* pFacade, int32_t nItem,
                                                       NavmarkLinkInfo* pInfo) {
    return FindLinkInfo(pFacade, pInfo,
                        [nItem](const FacadeCore& facade) { return facade.GetLinkInfoEx(nItem); });
}

NavmarkStatus NAVMARK_CALL NavmarkFacade_GetLinkString(NavmarkFacade* pFacade, int32_t nIndex,
                                                       uint16_t* pBuffer, int32_t nCapacity,
                                                       int32_t* pnLength) {
    // A null buffer is allowed only with capacity 0, which makes the call a query for the length.
    if (pnLength == nullptr || nCapacity < 0 || (pBuffer == nullptr && nCapacity != 0)) {
        return NAVMARK_E_INVALID_ARGUMENT;
    }
    NavmarkStatus status = NAVMARK_OK;
    // Two statuses are kept: guarded holds a null handle or an exception, while status holds the
    // ordinary outcomes set inside the lambda. The first takes precedence on return.
    const NavmarkStatus guarded = OnFacade(pFacade, [&](const FacadeCore& facade) {
        // The text is a view into the engine's record, cut at the first NUL, so it is copied out
        // before the call ends.
        const auto optText = facade.GetLinkString(nIndex);
        if (!optText) {
            status = NAVMARK_E_NOT_FOUND;
            return;
        }
        static_assert(sizeof(OLECHAR) == sizeof(uint16_t));
        const std::size_t nLength = optText->size();
        if (nLength > static_cast<std::size_t>(INT32_MAX)) {
            throw FacadeError(NAVMARK_E_INTERNAL, "text longer than a 32-bit length");
        }
        *pnLength = static_cast<int32_t>(nLength);
        // The length is stored before this test, so a caller can retry with enough room. For
        // "Home", capacity 0 gives length 4 and NAVMARK_E_BUFFER_TOO_SMALL.
        if (static_cast<std::size_t>(nCapacity) < nLength) {
            status = NAVMARK_E_BUFFER_TOO_SMALL;
            return;
        }
        // An empty text may come with a null buffer, which memcpy must not be given even for zero
        // bytes.
        if (nLength != 0) {
            std::memcpy(pBuffer, optText->data(), nLength * sizeof(uint16_t));
        }
        // The NUL is written only if there is room to spare: "Home" fits capacity 4 without one
        // and gets one at capacity 5.
        if (static_cast<std::size_t>(nCapacity) > nLength) {
            pBuffer[nLength] = 0;
        }
    });
    return guarded != NAVMARK_OK ? guarded : status;
}

NavmarkStatus NAVMARK_CALL NavmarkFacade_GetUserData(NavmarkFacade* pFacade,
                                                     int32_t* pnAddItemUserData,
                                                     int32_t* pnProgressStepUserData) {
    // Both pointers are tested before either is written, so a rejected call changes neither
    // output.
    if (pnAddItemUserData == nullptr || pnProgressStepUserData == nullptr) {
        return NAVMARK_E_INVALID_ARGUMENT;
    }
    return OnFacade(pFacade, [&](const FacadeCore& facade) {
        *pnAddItemUserData = facade.AddItemUserData();
        *pnProgressStepUserData = facade.ProgressStepUserData();
    });
}

// Takes no handle: the user-data value selects the facade through the process-wide list. Both of a
// facade's values lead to it, so the first facade, holding 0 and 1, gets this call under either.
// An unknown value or a destroyed facade gives NAVMARK_E_NOT_FOUND; a facade with no callback set
// gives NAVMARK_OK.
NavmarkStatus NAVMARK_CALL NavmarkFacade_RaiseItemAdded(int32_t nItem, int32_t nUserData) {
    return Guarded([&] { FacadeCore::RaiseItemAdded(nItem, nUserData); });
}

NavmarkStatus NAVMARK_CALL NavmarkFacade_RaiseProgressStep(int32_t nCurrent, int32_t nMax,
                                                           int32_t nUserData) {
    return Guarded([&] { FacadeCore::RaiseProgressStep(nCurrent, nMax, nUserData); });
}

// Returns string literals, which the caller must not free. Any value outside the listed ones gets
// the default text.
const char* NAVMARK_CALL NavmarkStatus_Text(NavmarkStatus status) {
    switch (status) {
    case NAVMARK_OK:
        return "no error";
    case NAVMARK_E_INVALID_ARGUMENT:
        return "invalid argument";
    case NAVMARK_E_NESTED_CALL:
        return "called from a callback of the facade's own scan";
    case NAVMARK_E_OUT_OF_MEMORY:
        return "out of memory";
    case NAVMARK_E_CALLBACK_FAILED:
        return "a callback failed";
    case NAVMARK_E_NOT_FOUND:
        return "not found";
    case NAVMARK_E_BUFFER_TOO_SMALL:
        return "buffer too small";
    case NAVMARK_E_NO_USER_DATA_LEFT:
        return "no user-data values left";
    case NAVMARK_E_INTERNAL:
        return "internal error";
    default:
        return "unknown status";
    }
}

} // extern "C"
