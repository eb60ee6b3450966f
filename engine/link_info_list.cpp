#include "engine/link_info_list.h"

#include <algorithm>
#include <new>

namespace NavmarkEngine {

const LinkInfo& LinkInfoList::AppendJoined(LinkKindEnum kind, WideStringView wstrPrefix,
                                           WideStringView wstrText, int nDoc, int nIndex,
                                           int nSubIndex) {
    if (wstrPrefix.size() > kMaxLength - std::min(wstrText.size(), kMaxLength)) {
        throw std::bad_alloc();
    }
    const std::size_t nLength = wstrPrefix.size() + wstrText.size();
    OLECHAR* pChars = PlaceText(nLength);
    CopyChars(pChars, wstrPrefix.data(), wstrPrefix.size());
    CopyChars(pChars + wstrPrefix.size(), wstrText.data(), wstrText.size());
    return PlaceRecord(kind, pChars, nLength, nDoc, nIndex, nSubIndex);
}

void LinkInfoList::Clear() noexcept {
    // Emptying the list only forgets its records, so nothing in a record needs destroying.
    m_nSize = 0;
    m_texts.Rewind();
}

void LinkInfoList::AddChunk() {
    if (m_vecChunks.size() == m_vecChunks.capacity()) {
        m_vecChunks.reserve(std::max<std::size_t>(8, 2 * m_vecChunks.capacity()));
    }
    // Left uninitialised: each record is written where it is made.
    m_vecChunks.push_back(std::make_unique_for_overwrite<Chunk>());
}

} // namespace NavmarkEngine
