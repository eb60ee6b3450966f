// What every in-memory browser object adds to the shared reference counting and interface
// answering: call counting and fault injection.
#pragma once

#include "browser/common/counted_object.h"
#include "browser/memory/model_text.h"
#include "browser/memory/not_implemented_base.h"
#include "browser/memory/page_state.h"
#include "com/browser_interfaces.h"

#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace NavmarkBrowser {

class ComObject : public CountedObject {
protected:
    // Counted in the in-memory browser's account (accounting.h).
    ComObject(std::shared_ptr<PageState> pState, std::string strWhat);
    // For an object that describes itself from its model (it overrides Describe).
    explicit ComObject(std::shared_ptr<PageState> pState);

    // Counts the call and returns the fault that it takes.
    std::optional<Fault> Enter(Operation op, const FaultTable& faults);

    // QueryInterface over the listed (identifier, interface) pairs, as Answer, once the call
    // is counted and has taken no fault.
    HRESULT DoQuery(REFIID riid, void** ppvObject, const FaultTable& faults,
                    std::initializer_list<std::pair<const IID*, IUnknown*>> answered);

    PageState& State() { return *m_pState; }

    // PutString (below), noting in the page's state when it runs out of memory.
    HRESULT PutString(std::optional<WideStringView> optText, BSTR* p,
                      const std::optional<Fault>& fault);
    HRESULT PutString(const ModelText& text, BSTR* p, const std::optional<Fault>& fault);
    const std::shared_ptr<PageState>& StatePtr() const { return m_pState; }

private:
    // hr, noting in the page's state when the string service ran out of memory.
    HRESULT Noting(HRESULT hr, const std::optional<Fault>& fault);

    std::shared_ptr<PageState> m_pState;
};

// Hands out a new object made by make() (one reference, adopted by the caller), honouring a
// fault: a failing one answers its result, a null-result one hands out null. Out of memory
// hands out null and answers E_OUTOFMEMORY.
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
    *p = nullptr;
    try {
        *p = make();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Runs a method's work that may run out of memory: E_OUTOFMEMORY then, instead of a throw.
template <class Work>
HRESULT OrOutOfMemory(Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Hands out a string as a new BSTR, or null when there is none, honouring a fault.
HRESULT PutString(std::optional<WideStringView> optText, BSTR* p,
                  const std::optional<Fault>& fault);
HRESULT PutString(const ModelText& text, BSTR* p, const std::optional<Fault>& fault);

} // namespace NavmarkBrowser
