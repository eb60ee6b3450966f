// Owner of one VARIANT: starts empty and is cleared exactly once.
#pragma once

#include "com/browser_interfaces.h"

namespace NavmarkEngine {

class OwnedVariant {
public:
    OwnedVariant() noexcept = default;
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
    ~OwnedVariant() { Clear(); }

    VARIANT* Ptr() noexcept { return &m_var; }
    const VARIANT* Ptr() const noexcept { return &m_var; }

    void Clear() noexcept { VariantClear(&m_var); }

    // Forgets the content without clearing it: a failed call owns nothing.
    void Abandon() noexcept { m_var = VARIANT{}; }

private:
    // Zero, as VariantInit leaves it (VT_EMPTY), written in place.
    VARIANT m_var{};
};

// A VT_I4 VARIANT holding n, as collection lookups take their positions, built in place.
inline VARIANT MakeIndexVariant(LONG n) noexcept {
    VARIANT var{};
    V_VT(&var) = VT_I4;
    V_I4(&var) = n;
    return var;
}

} // namespace NavmarkEngine
