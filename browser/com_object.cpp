/*
 * Gives in-memory browser objects their reference count, interface lookup and injected faults, and
 * keeps a process-wide registry of live objects. Construction and destruction change the registry
 * under its mutex, while reference changes go to an atomic total without it.
 */
#include "browser/com_object.h"

#include "browser/accounting.h"

#include <mutex>
#include <unordered_set>

namespace NavmarkBrowser {

namespace {

struct LiveObjects {
    std::mutex mutex;
    std::unordered_set<const ComObject*> setObjects;
    std::atomic<std::size_t> nReferences{0};
};

LiveObjects& Live() {
    // Never deleted, so that an object destroyed during static destruction still finds the mutex
    // and the set.
    static LiveObjects* const pLive = new LiveObjects();
    return *pLive;
}

} // namespace

ComObject::ComObject(std::shared_ptr<PageState> pState, std::string strWhat)
    : m_pState(std::move(pState)), m_strWhat(std::move(strWhat)) {
    LiveObjects& live = Live();
    // Accounts for the initial 1 in m_nReferences, which no DoAddRef() call reports.
    ++live.nReferences;
    std::lock_guard lock(live.mutex);
    live.setObjects.insert(this);
}

ComObject::~ComObject() {
    LiveObjects& live = Live();
    std::lock_guard lock(live.mutex);
    live.setObjects.erase(this);
}

ULONG ComObject::DoAddRef() {
    ++Live().nReferences;
    return ++m_nReferences;
}

ULONG ComObject::DoRelease() {
    --Live().nReferences;
    // Kept in a local because the member is gone after delete this.
    const ULONG nLeft = --m_nReferences;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

std::optional<Fault> ComObject::Enter(Operation op, const FaultTable& faults) {
    return m_pState->Enter(op, faults.Find(op), m_strWhat);
}

HRESULT ComObject::DoQuery(REFIID riid, void** ppvObject, const FaultTable& faults,
                           std::initializer_list<std::pair<const IID*, IUnknown*>> answered) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (const auto fault =
            m_pState->Enter(Operation::QueryInterface, faults.FindQuery(riid), m_strWhat)) {
        // An injected failure returns with *ppvObject unwritten, whereas the E_NOINTERFACE path
        // sets it to null.
        if (!fault->bNullResult) {
            return fault->hr;
        }
        *ppvObject = nullptr;
        return S_OK;
    }
    // The list must hold at least one pair. COM callers compare IUnknown pointers to tell objects
    // apart, so IUnknown gets this same pointer each time.
    IUnknown* pIdentity = answered.begin()->second;
    if (riid == IID_IUnknown) {
        pIdentity->AddRef();
        *ppvObject = pIdentity;
        return S_OK;
    }
    for (const auto& [pIid, pInterface] : answered) {
        if (*pIid == riid) {
            pInterface->AddRef();
            *ppvObject = pInterface;
            return S_OK;
        }
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// An absent text gives a null BSTR, but a present empty one gives an allocated BSTR of length 0.
HRESULT PutString(const OptionalText& optText, BSTR* p, const std::optional<Fault>& fault) {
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
    *p = optText ? SysAllocStringLen(optText->data(), static_cast<UINT>(optText->size())) : nullptr;
    return S_OK;
}

std::size_t LiveObjectCount() {
    LiveObjects& live = Live();
    std::lock_guard lock(live.mutex);
    return live.setObjects.size();
}

std::size_t LiveReferenceCount() {
    return Live().nReferences.load();
}

std::vector<std::string> DescribeLiveObjects() {
    LiveObjects& live = Live();
    std::lock_guard lock(live.mutex);
    std::vector<std::string> vecLines;
    // The destructor needs this mutex to erase its entry, so the description and count read here
    // cannot vanish during the walk.
    for (const ComObject* pObject : live.setObjects) {
        vecLines.push_back(pObject->Describe() + " (" + std::to_string(pObject->References()) +
                           " references)");
    }
    return vecLines;
}

} // namespace NavmarkBrowser
