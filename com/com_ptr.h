// Owner of one interface reference: released exactly once, when the owner lets go of it.
#pragma once

#include "com/browser_interfaces.h"

#include <utility>

namespace NavmarkEngine {

template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }
    ~ComPtr() { Reset(); }

    // Takes over a reference that the caller already owns.
    static ComPtr Adopt(T* p) noexcept {
        ComPtr result;
        result.m_p = p;
        return result;
    }

    T* Get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    // The slot for an out-parameter: releases what is held and hands out an empty slot.
    T** Put() noexcept {
        Reset();
        return &m_p;
    }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

    void Reset() noexcept {
        if (m_p != nullptr) {
            std::exchange(m_p, nullptr)->Release();
        }
    }

    // Forgets the pointer without releasing it: a failed call owns nothing, so whatever it
    // left in its out-parameter is not a reference of ours.
    void Abandon() noexcept { m_p = nullptr; }

private:
    T* m_p = nullptr;
};

// True when a call that hands out an interface succeeded and yielded one.
template <class T>
bool Obtained(HRESULT hr, ComPtr<T>& p) noexcept {
    if (FAILED(hr)) {
        p.Abandon();
        return false;
    }
    return static_cast<bool>(p);
}

// Asks an object for another of its interfaces; empty when it has none.
template <class T>
ComPtr<T> QueryAs(IUnknown* pUnknown, REFIID riid) noexcept {
    ComPtr<T> result;
    if (pUnknown != nullptr) {
        Obtained(pUnknown->QueryInterface(riid, result.PutVoid()), result);
    }
    return result;
}

} // namespace NavmarkEngine
