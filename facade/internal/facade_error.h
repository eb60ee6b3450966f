// The library's own errors, each carrying the status that the C interface returns for it.
#pragma once

#include "facade/navmark_facade.h"

#include <stdexcept>

namespace NavmarkIEHelper::Core {

class FacadeError : public std::runtime_error {
public:
    FacadeError(NavmarkStatus status, const char* pszWhat)
        : std::runtime_error(pszWhat), m_status(status) {}

    NavmarkStatus Status() const noexcept { return m_status; }

private:
    NavmarkStatus m_status;
};

} // namespace NavmarkIEHelper::Core
