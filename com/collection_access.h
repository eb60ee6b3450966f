// Reading the browser's collections by position, as every collector does.
#pragma once

#include "com/com_ptr.h"
#include "com/owned_variant.h"

namespace NavmarkEngine {

// The number of entries; a failed read counts as none.
template <class Collection>
LONG ReadLength(Collection* pCollection) noexcept {
    LONG nLength = 0;
    if (FAILED(pCollection->get_length(&nLength))) {
        return 0;
    }
    return nLength;
}

// The entry at position n (name: VT_I4 n, index: VT_I4 0); empty when the call fails or
// yields no object.
template <class Collection>
ComPtr<IDispatch> FetchItem(Collection* pCollection, LONG n) {
    ComPtr<IDispatch> pItem;
    Obtained(pCollection->item(MakeIndexVariant(n), MakeIndexVariant(0), pItem.Put()), pItem);
    return pItem;
}

} // namespace NavmarkEngine
