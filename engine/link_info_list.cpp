/*
 * Builds the records of the item list and empties it. A record and its joined text go into one
 * piece of m_records, the node that points to it into m_nodes, and the node is then hooked in
 * before m_ends, which closes the ring.
 */
#include "engine/link_info_list.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace NavmarkEngine {

// Emptying the list only hands the blocks back, so nothing in a record or node needs destroying.
static_assert(std::is_trivially_destructible_v<LinkInfo>);

const LinkInfo& LinkInfoList::AppendJoined(LinkKindEnum kind, WideStringView wstrPrefix,
                                           WideStringView wstrText, int nDoc, int nIndex,
                                           int nSubIndex) {
    constexpr std::size_t kMaxLength = (SIZE_MAX - sizeof(LinkInfo)) / sizeof(OLECHAR) - 1;
    // The prefix is measured against what the text leaves over, so neither the sum of the lengths
    // nor the byte count below can wrap.
    if (wstrText.size() > kMaxLength || wstrPrefix.size() > kMaxLength - wstrText.size()) {
        throw std::bad_alloc();
    }
    const std::size_t nLength = wstrPrefix.size() + wstrText.size();
    // Both allocations come before any link changes, so a throw leaves the list as it was.
    void* pNodeStorage = m_nodes.Allocate(sizeof(Node), alignof(Node));
    // The record and its text in one piece: the text follows the record.
    void* pStorage =
        m_records.Allocate(sizeof(LinkInfo) + (nLength + 1) * sizeof(OLECHAR), alignof(LinkInfo));
    auto* pChars = reinterpret_cast<OLECHAR*>(static_cast<std::byte*>(pStorage) + sizeof(LinkInfo));
    if (!wstrPrefix.empty()) {
        std::memcpy(pChars, wstrPrefix.data(), wstrPrefix.size() * sizeof(OLECHAR));
    }
    if (!wstrText.empty()) {
        std::memcpy(pChars + wstrPrefix.size(), wstrText.data(), wstrText.size() * sizeof(OLECHAR));
    }
    pChars[nLength] = OLECHAR{0};
    const LinkInfo* pInfo =
        ::new (pStorage) LinkInfo(kind, RecordText(pChars, nLength), nDoc, nIndex, nSubIndex);
    Node* pNode = ::new (pNodeStorage) Node{{m_ends.pPrevious, &m_ends}, pInfo};
    // In an empty list m_ends.pPrevious is m_ends itself, so this also sets the first node.
    m_ends.pPrevious->pNext = pNode;
    m_ends.pPrevious = pNode;
    ++m_nSize;
    return *pInfo;
}

void LinkInfoList::Clear() noexcept {
    m_ends = Links{&m_ends, &m_ends};
    m_nSize = 0;
    m_nodes.Release();
    m_records.Release();
}

} // namespace NavmarkEngine
