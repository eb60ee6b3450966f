// The part every browser COM object shares, in memory or backed by Chromium: a reference count
// kept in its browser's live-object account, and QueryInterface over a table of interfaces.
#pragma once

#include "com/browser_interfaces.h"

#include <atomic>
#include <initializer_list>
#include <string>
#include <utility>

namespace NavmarkBrowser {

class LiveObjectAccount;

class CountedObject {
public:
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;

    // What the object is, for messages and the account's listing. Made only when asked for:
    // an object that derives it from its model overrides this instead of storing it.
    virtual std::string Describe() const { return m_strWhat; }
    ULONG References() const noexcept { return m_nReferences.load(); }

protected:
    // The object starts with one reference, which its maker hands to the caller.
    CountedObject(LiveObjectAccount& account, std::string strWhat);
    explicit CountedObject(LiveObjectAccount& account);
    virtual ~CountedObject();

    ULONG DoAddRef() noexcept;
    ULONG DoRelease() noexcept;

    // QueryInterface over the listed (identifier, interface) pairs; the first pair's interface
    // is the object's identity, which also answers IUnknown.
    static HRESULT Answer(REFIID riid, void** ppvObject,
                          std::initializer_list<std::pair<const IID*, IUnknown*>> answered);

private:
    friend class LiveObjectAccount;

    LiveObjectAccount& m_account;
    std::string m_strWhat;
    std::atomic<ULONG> m_nReferences{1};
    // The account's ring of live objects, kept in the objects themselves (nothing allocated).
    CountedObject* m_pPrevLive = nullptr;
    CountedObject* m_pNextLive = nullptr;
};

} // namespace NavmarkBrowser
