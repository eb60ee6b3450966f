// The three lookups: owned copies of what the engine's list holds. Without an engine they find
// nothing, as for a position that has no record.
#include "engine/navmark_cpp.h"
#include "facade/link_info_copy.h"
#include "facade/navmark_managed_cpp.h"

namespace NavmarkIEHelper {

std::unique_ptr<ManagedLinkInfo> NavmarkManagedCpp::GetLinkInfo(int nItem) const {
    return m_pNavmarkCpp ? CopyLinkInfo(m_pNavmarkCpp->GetLinkInfo(nItem)) : nullptr;
}

std::unique_ptr<ManagedLinkInfo> NavmarkManagedCpp::GetLinkInfoEx(int nItem) const {
    return m_pNavmarkCpp ? CopyLinkInfo(m_pNavmarkCpp->GetLinkInfoEx(nItem)) : nullptr;
}

std::optional<WideString> NavmarkManagedCpp::GetLinkString(int nIndex) const {
    const LinkInfo* pRecord = m_pNavmarkCpp ? m_pNavmarkCpp->GetLinkInfo(nIndex) : nullptr;
    if (pRecord == nullptr) {
        return std::nullopt;
    }
    // The record keeps a text's embedded NULs; the string ends at the first one.
    const WideStringView wstrText(pRecord->m_strText);
    return WideString(wstrText.substr(0, wstrText.find(OLECHAR{0})));
}

} // namespace NavmarkIEHelper
