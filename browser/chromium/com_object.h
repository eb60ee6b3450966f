// The reference counting and interface answering that every Chromium-backed browser object
// shares, with a process-wide account of the live ones.
#pragma once

#include "engine/browser_interfaces.h"
#include "engine/wide_string.h"

#include <atomic>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace NavmarkChromium {

class ComObject {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    const std::string& Describe() const noexcept { return m_strWhat; }
    ULONG References() const noexcept { return m_nReferences.load(); }

protected:
    explicit ComObject(std::string strWhat);
    virtual ~ComObject();

    ULONG DoAddRef() noexcept;
    ULONG DoRelease() noexcept;

    // QueryInterface over the listed (identifier, interface) pairs; the first pair's interface
    // is the object's identity, which also answers IUnknown.
    static HRESULT Answer(REFIID riid, void** ppvObject,
                          std::initializer_list<std::pair<const IID*, IUnknown*>> answered);

private:
    std::string m_strWhat;
    std::atomic<ULONG> m_nReferences{1};
};

// Hands out a string as a new BSTR, or null when there is none.
HRESULT PutString(const std::optional<WideString>& optText, BSTR* p);

// Runs the body of an interface operation: no exception leaves it, a failed allocation
// answers E_OUTOFMEMORY and any other failure E_FAIL.
template <class Body>
HRESULT Guarded(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace NavmarkChromium
