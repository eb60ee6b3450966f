#include "engine/link_info_list.h"

#include "engine/nearer_end_walk.h"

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
    m_vecRunStarts.clear();
    m_memory.Rewind();
}

const LinkInfo* LinkInfoList::At(std::size_t nPosition) const noexcept {
    if (nPosition >= m_nSize) {
        return nullptr;
    }
    const std::size_t nRun = nPosition / kRunLength;
    const std::size_t nRunStart = nRun * kRunLength;
    const const_iterator first(m_vecRunStarts[nRun]);
    const const_iterator last =
        nRun + 1 < m_vecRunStarts.size() ? const_iterator(m_vecRunStarts[nRun + 1]) : end();
    return *WalkFromNearerEnd(first, last, std::min(kRunLength, m_nSize - nRunStart),
                              static_cast<long long>(nPosition - nRunStart));
}

void LinkInfoList::GrowRunStarts() {
    m_vecRunStarts.reserve(std::max<std::size_t>(16, 2 * m_vecRunStarts.capacity()));
}

} // namespace NavmarkEngine
