// The floor walk's own minimal owners of browser references and strings: a pointer or a string
// and its release, nothing more, so that no cost of the engine's helpers hides in the floor.
#pragma once

#include "com/browser_interfaces.h"

#include <utility>

namespace NavmarkBench {

template <class Interface>
class FloorRef {
public:
    FloorRef() noexcept = default;
    FloorRef(const FloorRef&) = delete;
    FloorRef& operator=(const FloorRef&) = delete;
    FloorRef(FloorRef&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    FloorRef& operator=(FloorRef&& other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~FloorRef() {
        if (m_p != nullptr) {
            m_p->Release();
        }
    }

    Interface* Get() const noexcept { return m_p; }
    Interface* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    // The out-parameter slot; only ever used on an empty owner.
    Interface** Put() noexcept { return &m_p; }
    // True when hr succeeded and an object came back; a failed call owns nothing.
    bool Took(HRESULT hr) noexcept {
        if (FAILED(hr)) {
            m_p = nullptr;
            return false;
        }
        return m_p != nullptr;
    }

private:
    Interface* m_p = nullptr;
};

// The interface riid of pUnknown, or empty.
template <class Interface>
FloorRef<Interface> Ask(IUnknown* pUnknown, REFIID riid) {
    FloorRef<Interface> result;
    if (pUnknown != nullptr) {
        result.Took(pUnknown->QueryInterface(riid, reinterpret_cast<void**>(result.Put())));
    }
    return result;
}

class FloorString {
public:
    FloorString() noexcept = default;
    FloorString(const FloorString&) = delete;
    FloorString& operator=(const FloorString&) = delete;
    explicit FloorString(BSTR bstr) noexcept : m_bstr(bstr) {}
    ~FloorString() { SysFreeString(m_bstr); }

    BSTR Get() const noexcept { return m_bstr; }
    // The out-parameter slot; only ever used on an empty owner.
    BSTR* Put() noexcept { return &m_bstr; }
    // True when hr succeeded and a string came back; a failed call owns nothing.
    bool Took(HRESULT hr) noexcept {
        if (FAILED(hr)) {
            m_bstr = nullptr;
            return false;
        }
        return m_bstr != nullptr;
    }
    bool Is(const OLECHAR* psz, UINT nLength) const noexcept {
        if (SysStringLen(m_bstr) != nLength) {
            return false;
        }
        for (UINT i = 0; i < nLength; ++i) {
            if (m_bstr[i] != psz[i]) {
                return false;
            }
        }
        return true;
    }

private:
    BSTR m_bstr = nullptr;
};

} // namespace NavmarkBench
