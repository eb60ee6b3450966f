/*
 * Gives COM objects their shared behaviour: each registers in one live account, passes calls
 * through its page state and hands out strings. A query first enters the page state, which may
 * return a fault to act out; without one, the real answer follows. Memory that really runs out is
 * recorded in bRanOutOfMemory, while an E_OUTOFMEMORY that comes from a fault is not.
 */
#include "browser/memory/com_object.h"

#include "browser/common/live_object_account.h"
#include "browser/memory/accounting.h"

namespace NavmarkBrowser {

namespace {

LiveObjectAccount& Live() {
    // Never destroyed, so that objects released during exit still find it.
    static LiveObjectAccount* const pLive = new LiveObjectAccount();
    return *pLive;
}

} // namespace

// The other methods use the page state without a check, so it must not be null.
ComObject::ComObject(std::shared_ptr<PageState> pState, std::string strWhat)
    : CountedObject(Live(), std::move(strWhat)), m_pState(std::move(pState)) {}

ComObject::ComObject(std::shared_ptr<PageState> pState)
    : CountedObject(Live()), m_pState(std::move(pState)) {}

// Turns bad_alloc into an ordinary fault, so that no exception leaves through a COM call. The flag
// is set here because Noting passes over results that carry a fault.
std::optional<Fault> ComObject::Enter(Operation op, const FaultTable& faults) {
    try {
        return m_pState->Enter(op, faults.Find(op), *this);
    } catch (const std::bad_alloc&) {
        m_pState->bRanOutOfMemory = true;
        return Fault::Fail(E_OUTOFMEMORY); // the call's record could not be kept
    }
}

HRESULT ComObject::DoQuery(REFIID riid, void** ppvObject, const FaultTable& faults,
                           std::initializer_list<std::pair<const IID*, IUnknown*>> answered) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    *ppvObject = nullptr;
    std::optional<Fault> fault;
    try {
        fault = m_pState->Enter(Operation::QueryInterface, faults.FindQuery(riid), *this);
    } catch (const std::bad_alloc&) {
        m_pState->bRanOutOfMemory = true;
        return E_OUTOFMEMORY;
    }
    if (fault) {
        // A fault with bNullResult reports success with a null pointer; any other returns its own
        // hr, with the pointer already cleared above.
        if (!fault->bNullResult) {
            return fault->hr;
        }
        *ppvObject = nullptr;
        return S_OK;
    }
    return Answer(riid, ppvObject, answered);
}

HRESULT ComObject::PutString(std::optional<WideStringView> optText, BSTR* p,
                             const std::optional<Fault>& fault) {
    return Noting(NavmarkBrowser::PutString(optText, p, fault), fault);
}

HRESULT ComObject::PutString(const ModelText& text, BSTR* p, const std::optional<Fault>& fault) {
    return Noting(NavmarkBrowser::PutString(text, p, fault), fault);
}

HRESULT ComObject::Noting(HRESULT hr, const std::optional<Fault>& fault) {
    if (hr == E_OUTOFMEMORY && !fault) {
        m_pState->bRanOutOfMemory = true;
    }
    return hr;
}

HRESULT PutString(std::optional<WideStringView> optText, BSTR* p,
                  const std::optional<Fault>& fault) {
    const HRESULT hr = PutObject(p, fault, [&]() -> BSTR {
        return optText ? SysAllocStringLen(optText->data(), static_cast<UINT>(optText->size()))
                       : nullptr;
    });
    // Null is also the normal answer for absent text, so only the presence of text tells a failed
    // allocation apart.
    if (hr == S_OK && !fault && optText && *p == nullptr) {
        return E_OUTOFMEMORY; // the string service had no memory for it
    }
    return hr;
}

HRESULT PutString(const ModelText& text, BSTR* p, const std::optional<Fault>& fault) {
    const HRESULT hr = PutObject(p, fault, [&]() -> BSTR {
        if (!text) {
            return nullptr;
        }
        // Reserves the full length without contents, and CopyTo then fills it in place.
        BSTR bstr = SysAllocStringLen(nullptr, static_cast<UINT>(text.Length()));
        if (bstr != nullptr) {
            text.CopyTo(bstr);
        }
        return bstr;
    });
    if (hr == S_OK && !fault && text && *p == nullptr) {
        return E_OUTOFMEMORY; // the string service had no memory for it
    }
    return hr;
}

std::size_t LiveObjectCount() {
    return Live().ObjectCount();
}

std::size_t LiveReferenceCount() {
    return Live().ReferenceCount();
}

std::vector<std::string> DescribeLiveObjects() {
    return Live().DescribeObjects();
}

} // namespace NavmarkBrowser
