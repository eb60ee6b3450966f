// The three lookups into the engine's list. Without an engine they find nothing, as for a
// position that has no record.
#include "engine/navmark_cpp.h"
#include "facade/internal/facade_core.h"

namespace NavmarkIEHelper::Core {

const LinkInfo* FacadeCore::GetLinkInfo(int nItem) const {
    return m_pEngine ? m_pEngine->GetLinkInfo(nItem) : nullptr;
}

const LinkInfo* FacadeCore::GetLinkInfoEx(int nItem) const {
    return m_pEngine ? m_pEngine->GetLinkInfoEx(nItem) : nullptr;
}

std::optional<WideStringView> FacadeCore::GetLinkString(int nIndex) const {
    const LinkInfo* pRecord = GetLinkInfo(nIndex);
    if (pRecord == nullptr) {
        return std::nullopt;
    }
    // The record keeps a text's embedded NULs; the string ends at the first one.
    const WideStringView wstrText(pRecord->m_strText);
    return wstrText.substr(0, wstrText.find(OLECHAR{0}));
}

} // namespace NavmarkIEHelper::Core
