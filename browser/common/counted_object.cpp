/*
 * Counts the references of COM objects, destroys them at zero and reports both to a
 * LiveObjectAccount, which is held by reference and so must outlive them.
 */
#include "browser/common/counted_object.h"

#include "browser/common/live_object_account.h"

namespace NavmarkBrowser {

CountedObject::CountedObject(LiveObjectAccount& account, std::string strWhat)
    : m_account(account), m_strWhat(std::move(strWhat)) {
    m_account.Add(this);
    m_account.AddReference();
}

CountedObject::CountedObject(LiveObjectAccount& account) : m_account(account) {
    m_account.Add(this);
    // Matches the starting 1 in m_nReferences.
    m_account.AddReference();
}

CountedObject::~CountedObject() {
    m_account.Remove(this);
}

ULONG CountedObject::DoAddRef() noexcept {
    m_account.AddReference();
    return ++m_nReferences;
}

ULONG CountedObject::DoRelease() noexcept {
    // Done before the count falls, since m_account can no longer be reached once the object is
    // deleted.
    m_account.DropReference();
    const ULONG nLeft = --m_nReferences;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

HRESULT CountedObject::Answer(REFIID riid, void** ppvObject,
                              std::initializer_list<std::pair<const IID*, IUnknown*>> answered) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    IUnknown* pFound = riid == IID_IUnknown ? answered.begin()->second : nullptr;
    for (const auto& [pIid, pInterface] : answered) {
        // The null test keeps the first match, so IUnknown stays with the identity and a repeated
        // identifier goes to the earlier pair.
        if (pFound == nullptr && *pIid == riid) {
            pFound = pInterface;
        }
    }
    *ppvObject = pFound;
    if (pFound == nullptr) {
        return E_NOINTERFACE;
    }
    pFound->AddRef();
    return S_OK;
}

} // namespace NavmarkBrowser
