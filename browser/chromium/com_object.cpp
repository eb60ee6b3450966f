/*
 * Ties the objects of this browser to one process-wide account: the constructor registers with it,
 * and the two functions at the end report from it.
 */
#include "browser/chromium/com_object.h"

#include "browser/chromium/accounting.h"
#include "browser/common/live_object_account.h"

namespace NavmarkChromium {

namespace {

NavmarkBrowser::LiveObjectAccount& Live() {
    // Never destroyed, so that objects released during exit still find it.
    static NavmarkBrowser::LiveObjectAccount* const pLive = new NavmarkBrowser::LiveObjectAccount();
    return *pLive;
}

} // namespace

ComObject::ComObject(std::string strWhat) : CountedObject(Live(), std::move(strWhat)) {}

HRESULT PutString(const std::optional<WideString>& optText, BSTR* p) {
    if (p == nullptr) {
        return E_POINTER;
    }
    *p = nullptr;
    // No text gives a null BSTR, while an empty text still gets an allocated one of length 0. The
    // explicit length keeps embedded NULs.
    if (!optText) {
        return S_OK;
    }
    *p = SysAllocStringLen(optText->data(), static_cast<UINT>(optText->size()));
    return *p == nullptr ? E_OUTOFMEMORY : S_OK;
}

std::size_t LiveObjectCount() {
    return Live().ObjectCount();
}

std::vector<std::string> DescribeLiveObjects() {
    return Live().DescribeObjects();
}

} // namespace NavmarkChromium
