// Owner of one browser string: freed exactly once, when the owner lets go of it.
#pragma once

#include "com/wide_string.h"

#include <cstddef>
#include <utility>

namespace NavmarkEngine {

class OwnedBstr {
public:
    OwnedBstr() noexcept = default;
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    OwnedBstr(OwnedBstr&& other) noexcept : m_bstr(std::exchange(other.m_bstr, nullptr)) {}
    OwnedBstr& operator=(OwnedBstr&& other) noexcept {
        if (this != &other) {
            Reset();
            m_bstr = std::exchange(other.m_bstr, nullptr);
        }
        return *this;
    }
    ~OwnedBstr() { Reset(); }

    // A new browser string with a copy of the NUL-terminated text; empty if allocation fails.
    static OwnedBstr Alloc(const OLECHAR* psz) noexcept {
        OwnedBstr result;
        result.m_bstr = SysAllocString(psz);
        return result;
    }
    // The same for a text of known length, which is not measured again; empty if allocation
    // fails or the text is longer than a browser string can be.
    static OwnedBstr Alloc(WideStringView wstr) noexcept {
        OwnedBstr result;
        if (wstr.size() <= kMaxLength) {
            result.m_bstr = SysAllocStringLen(wstr.data(), static_cast<UINT>(wstr.size()));
        }
        return result;
    }

    BSTR Get() const noexcept { return m_bstr; }
    explicit operator bool() const noexcept { return m_bstr != nullptr; }

    // The whole string, by its length prefix.
    WideStringView View() const noexcept {
        return m_bstr == nullptr ? WideStringView{} : WideStringView(m_bstr, SysStringLen(m_bstr));
    }

    // The slot for an out-parameter: frees what is held and hands out an empty slot.
    BSTR* Put() noexcept {
        Reset();
        return &m_bstr;
    }

    void Reset() noexcept {
        if (m_bstr != nullptr) {
            SysFreeString(std::exchange(m_bstr, nullptr));
        }
    }

    // Forgets the string without freeing it (see ComPtr::Abandon).
    void Abandon() noexcept { m_bstr = nullptr; }

private:
    // The length field counts bytes in 32 bits.
    static constexpr std::size_t kMaxLength = 0xFFFFFFFFu / sizeof(OLECHAR);

    BSTR m_bstr = nullptr;
};

// True when a call that hands out a string succeeded and yielded one (even an empty one).
inline bool Obtained(HRESULT hr, OwnedBstr& bstr) noexcept {
    if (FAILED(hr)) {
        bstr.Abandon();
        return false;
    }
    return static_cast<bool>(bstr);
}

} // namespace NavmarkEngine
