#include "engine/link_info_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace NavmarkEngine {

// Emptying the list only rewinds its memory, so nothing in a record or node needs destroying.
static_assert(std::is_trivially_destructible_v<LinkInfo>);
static_assert(sizeof(OLECHAR) <= alignof(LinkInfo));

const LinkInfo& LinkInfoList::AppendJoined(LinkKindEnum kind, WideStringView wstrPrefix,
                                           WideStringView wstrText, int nDoc, int nIndex,
                                           int nSubIndex) {
    if (wstrPrefix.size() > kMaxLength - std::min(wstrText.size(), kMaxLength)) {
        throw std::bad_alloc();
    }
    const std::size_t nLength = wstrPrefix.size() + wstrText.size();
    OLECHAR* pChars = nullptr;
    Node* pNode = PlaceNode(nLength, pChars);
    CopyChars(pChars, wstrPrefix.data(), wstrPrefix.size());
    CopyChars(pChars + wstrPrefix.size(), wstrText.data(), wstrText.size());
    return LinkNode(pNode, kind, pChars, nLength, nDoc, nIndex, nSubIndex);
}

void LinkInfoList::Clear() noexcept {
    m_ends = Links{&m_ends, &m_ends};
    m_nSize = 0;
    m_memory.Rewind();
}

} // namespace NavmarkEngine
