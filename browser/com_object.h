// The reference counting, interface answering and fault handling that every in-memory browser
// object shares.
#pragma once

#include "browser/page_state.h"
#include "engine/browser_interfaces.h"

#include <atomic>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace NavmarkBrowser {

class ComObject {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    std::string Describe() const { return m_strWhat; }
    ULONG References() const { return m_nReferences.load(); }

protected:
    ComObject(std::shared_ptr<PageState> pState, std::string strWhat);
    virtual ~ComObject();

    ULONG DoAddRef();
    ULONG DoRelease();

    // Counts the call and returns the fault that it takes.
    std::optional<Fault> Enter(Operation op, const FaultTable& faults);

    // QueryInterface over the listed (identifier, interface) pairs; the first pair's
    // interface is the object's identity.
    HRESULT DoQuery(REFIID riid, void** ppvObject, const FaultTable& faults,
                    std::initializer_list<std::pair<const IID*, IUnknown*>> answered);

    PageState& State() { return *m_pState; }
    const std::shared_ptr<PageState>& StatePtr() const { return m_pState; }

private:
    std::shared_ptr<PageState> m_pState;
    std::string m_strWhat;
    std::atomic<ULONG> m_nReferences{1};
};

// Hands out a string as a new BSTR, or null when there is none, honouring a fault.
HRESULT PutString(const OptionalText& optText, BSTR* p, const std::optional<Fault>& fault);

// Hands out a new object made by make() (one reference, adopted by the caller), honouring a
// fault.
template <class Interface, class Make>
HRESULT PutObject(Interface** p, const std::optional<Fault>& fault, Make make) {
    if (p == nullptr) {
        return E_POINTER;
    }
    if (fault) {
        if (!fault->bNullResult) {
            return fault->hr;
        }
        *p = nullptr;
        return S_OK;
    }
    *p = make();
    return S_OK;
}

} // namespace NavmarkBrowser
