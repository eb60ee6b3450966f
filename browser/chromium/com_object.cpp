#include "browser/chromium/com_object.h"

#include "browser/chromium/accounting.h"
#include "engine/wide_string.h"

#include <mutex>
#include <optional>
#include <unordered_set>

namespace NavmarkChromium {

namespace {

struct LiveObjects {
    std::mutex mutex;
    std::unordered_set<const ComObject*> setObjects;
};

LiveObjects& Live() {
    // Never destroyed, so that objects released during exit still find it.
    static LiveObjects* const pLive = new LiveObjects();
    return *pLive;
}

} // namespace

ComObject::ComObject(std::string strWhat) : m_strWhat(std::move(strWhat)) {
    LiveObjects& live = Live();
    std::lock_guard lock(live.mutex);
    live.setObjects.insert(this);
}

ComObject::~ComObject() {
    LiveObjects& live = Live();
    std::lock_guard lock(live.mutex);
    live.setObjects.erase(this);
}

ULONG ComObject::DoAddRef() noexcept {
    return ++m_nReferences;
}

ULONG ComObject::DoRelease() noexcept {
    const ULONG nLeft = --m_nReferences;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

HRESULT ComObject::Answer(REFIID riid, void** ppvObject,
                          std::initializer_list<std::pair<const IID*, IUnknown*>> answered) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    IUnknown* pFound = riid == IID_IUnknown ? answered.begin()->second : nullptr;
    for (const auto& [pIid, pInterface] : answered) {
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

HRESULT PutString(const std::optional<WideString>& optText, BSTR* p) {
    if (p == nullptr) {
        return E_POINTER;
    }
    *p = nullptr;
    if (!optText) {
        return S_OK;
    }
    *p = SysAllocStringLen(optText->data(), static_cast<UINT>(optText->size()));
    return *p == nullptr ? E_OUTOFMEMORY : S_OK;
}

std::size_t LiveObjectCount() {
    LiveObjects& live = Live();
    std::lock_guard lock(live.mutex);
    return live.setObjects.size();
}

std::vector<std::string> DescribeLiveObjects() {
    LiveObjects& live = Live();
    std::lock_guard lock(live.mutex);
    std::vector<std::string> vecLines;
    for (const ComObject* pObject : live.setObjects) {
        vecLines.push_back(pObject->Describe() + " (" + std::to_string(pObject->References()) +
                           " references)");
    }
    return vecLines;
}

} // namespace NavmarkChromium
