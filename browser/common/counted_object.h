// The part every browser COM object shares, in memory or backed by Chromium: a reference count
// kept in its browser's live-object account, and QueryInterface over a table of interfaces.
#pragma once

#include "engine/browser_interfaces.h"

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

    const std::string& Describe() const noexcept { return m_strWhat; }
    ULONG References() const noexcept { return m_nReferences.load(); }

protected:
    // The object starts with one reference, which its maker hands to the caller.
    CountedObject(LiveObjectAccount& account, std::string strWhat);
    virtual ~CountedObject();

    ULONG DoAddRef() noexcept;
    ULONG DoRelease() noexcept;

    // QueryInterface over the listed (identifier, interface) pairs; the first pair's interface
    // is the object's identity, which also answers IUnknown.
    static HRESULT Answer(REFIID riid, void** ppvObject,
                          std::initializer_list<std::pair<const IID*, IUnknown*>> answered);

private:
    LiveObjectAccount& m_account;
    std::string m_strWhat;
    std::atomic<ULONG> m_nReferences{1};
};

} // namespace NavmarkBrowser
