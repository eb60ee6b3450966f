// The C++ client's side of the library's status codes: each becomes the exception that the
// facade's interface promises, and a handler's exception, kept while the library winds up,
// is rethrown as itself. Compiled into the client with the facade.
#pragma once

#include "facade/navmark_facade.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace NavmarkIEHelper::ClientErrors {

// The handler's exception of the innermost failed callback of this thread, until the library
// call that ran it returns.
inline std::exception_ptr& HandlerError() noexcept {
    thread_local std::exception_ptr pError;
    return pError;
}

inline void KeepHandlerError(std::exception_ptr pError) noexcept {
    HandlerError() = std::move(pError);
}

[[noreturn]] inline void Throw(NavmarkStatus status, const char* pszOperation) {
    const std::string strWhat =
        std::string("NavmarkManagedCpp::") + pszOperation + ": " + NavmarkStatus_Text(status);
    switch (status) {
    case NAVMARK_E_CALLBACK_FAILED:
        if (std::exception_ptr pError = std::exchange(HandlerError(), nullptr)) {
            std::rethrow_exception(pError);
        }
        throw std::runtime_error(strWhat);
    case NAVMARK_E_INVALID_ARGUMENT:
        throw std::invalid_argument(strWhat);
    case NAVMARK_E_NESTED_CALL:
        throw std::logic_error(strWhat);
    case NAVMARK_E_OUT_OF_MEMORY:
        throw std::bad_alloc();
    case NAVMARK_E_NOT_FOUND:
        throw std::out_of_range(strWhat);
    case NAVMARK_E_NO_USER_DATA_LEFT:
        throw std::length_error(strWhat);
    default:
        throw std::runtime_error(strWhat);
    }
}

inline void Check(NavmarkStatus status, const char* pszOperation) {
    if (status != NAVMARK_OK) {
        Throw(status, pszOperation);
    }
}

inline NavmarkFacade* CreateFacade() {
    NavmarkFacade* pFacade = nullptr;
    Check(NavmarkFacade_Create(&pFacade), "NavmarkManagedCpp");
    return pFacade;
}

} // namespace NavmarkIEHelper::ClientErrors
