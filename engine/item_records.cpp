#include "engine/navmark_cpp.h"

using namespace NavmarkEngine;

void NavmarkCpp::AddJoinedLinkInfo(LinkKindEnum kind, WideStringView wstrPrefix,
                                   WideStringView wstr, int nDoc, int nIndex, int nSubIndex) {
    m_listLinkInfo.AppendJoined(kind, wstrPrefix, wstr, nDoc, nIndex, nSubIndex);
    OnItemAdded(static_cast<int>(m_listLinkInfo.Size() - 1));
}

// Answers for the newest item only: with 5 items, 4 succeeds and 0 to 3 give null.
const LinkInfo* NavmarkCpp::GetLinkInfo(int nItem) const {
    if (m_listLinkInfo.IsEmpty() || nItem < 0 ||
        static_cast<std::size_t>(nItem) != m_listLinkInfo.Size() - 1) {
        return nullptr;
    }
    return m_listLinkInfo.Last();
}

const LinkInfo* NavmarkCpp::GetLinkInfoEx(int nItem) const {
    return nItem < 0 ? nullptr : m_listLinkInfo.At(static_cast<std::size_t>(nItem));
}

// Numbering starts again at 0 afterwards.
void NavmarkCpp::ReleaseObjects() {
    m_listLinkInfo.Clear();
}
