// The engine's item list: a doubly linked list of the records that it owns.
//
// Each record lies in one piece with its list node and its text (node, record, text, one after
// another in the list's memory blocks, record_memory.h), so a scan writes them in order in one
// place instead of taking scattered blocks out of the heap's free lists. Emptying the list keeps
// the blocks for the next filling; they go back when the list goes. Records and their texts never
// move: a pointer to one stays valid until the list is emptied.
//
// The list keeps the node at every kRunLength-th position, so that a lookup by position walks
// only within the run of nodes that holds it, from the run's nearer end.
#pragma once

#include "com/wide_string.h"
#include "engine/link_info.h"
#include "engine/record_memory.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

namespace NavmarkEngine {

class LinkInfoList {
    struct Links {
        Links* pPrevious;
        Links* pNext;
    };
    struct Node;

public:
    // Walks the records in order; dereferences to the record's address.
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = const LinkInfo*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const LinkInfo*;

        const_iterator() noexcept = default;
        const LinkInfo* operator*() const noexcept;
        const_iterator& operator++() noexcept {
            m_pLinks = m_pLinks->pNext;
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator result = *this;
            ++*this;
            return result;
        }
        const_iterator& operator--() noexcept {
            m_pLinks = m_pLinks->pPrevious;
            return *this;
        }
        const_iterator operator--(int) noexcept {
            const_iterator result = *this;
            --*this;
            return result;
        }
        friend bool operator==(const_iterator, const_iterator) noexcept = default;

    private:
        friend class LinkInfoList;
        explicit const_iterator(const Links* pLinks) noexcept : m_pLinks(pLinks) {}
        const Links* m_pLinks = nullptr;
    };

    LinkInfoList() noexcept = default;
    ~LinkInfoList() = default;
    LinkInfoList(const LinkInfoList&) = delete;
    LinkInfoList& operator=(const LinkInfoList&) = delete;

    // Creates a record from the five values, with a copy of the text, and appends it at the back.
    // Inline, as it runs for every item of a scan.
    const LinkInfo& Append(LinkKindEnum kind, WideStringView wstrText, int nDoc, int nIndex,
                           int nSubIndex) {
        OLECHAR* pChars = nullptr;
        Node* pNode = PlaceNode(wstrText.size(), pChars);
        CopyChars(pChars, wstrText.data(), wstrText.size());
        return LinkNode(pNode, kind, pChars, wstrText.size(), nDoc, nIndex, nSubIndex);
    }
    // The same, with the text made of wstrPrefix followed by wstrText.
    const LinkInfo& AppendJoined(LinkKindEnum kind, WideStringView wstrPrefix,
                                 WideStringView wstrText, int nDoc, int nIndex, int nSubIndex);
    // Destroys every record; the memory stays for the records to come.
    void Clear() noexcept;

    bool IsEmpty() const noexcept { return m_nSize == 0; }
    std::size_t Size() const noexcept { return m_nSize; }
    // The record at nPosition, or null when nPosition is not below Size(). The walk starts at the
    // nearer end of the run of nodes that holds the position, so it steps over at most half of
    // the run, or of the list when the list is shorter than a run.
    const LinkInfo* At(std::size_t nPosition) const noexcept;
    // The last record; the list must not be empty.
    const LinkInfo* Last() const noexcept { return *std::prev(end()); }
    const_iterator begin() const noexcept { return const_iterator(m_ends.pNext); }
    const_iterator end() const noexcept { return const_iterator(&m_ends); }

private:
    // The positions from one kept node to the next.
    static constexpr std::size_t kRunLength = 32;

    // The longest text a record can hold.
    static constexpr std::size_t kMaxLength =
        (static_cast<std::size_t>(-1) - sizeof(Links) - sizeof(LinkInfo)) / sizeof(OLECHAR) - 1;

    // Memory for a node with its record and a text of nLength characters, which follows it at
    // pChars, and room to keep the node should it begin a run; throws std::bad_alloc when the
    // text is too long or the heap has no room.
    Node* PlaceNode(std::size_t nLength, OLECHAR*& pChars);
    // Doubles the room for kept nodes; throws std::bad_alloc.
    void GrowRunStarts();
    // Copies nLength characters. Texts of 16 to 64 bytes, most items' texts, take two moves of
    // a fixed size that may overlap, inline; the others go through memcpy.
    static void CopyChars(OLECHAR* pTo, const OLECHAR* pFrom, std::size_t nLength) noexcept;
    // Terminates the text, makes the record in the node and links the node at the back.
    const LinkInfo& LinkNode(Node* pNode, LinkKindEnum kind, OLECHAR* pChars, std::size_t nLength,
                             int nDoc, int nIndex, int nSubIndex) noexcept;

    // The list is a ring through m_ends: its pNext is the first node, its pPrevious the last.
    Links m_ends{&m_ends, &m_ends};
    std::size_t m_nSize = 0;
    RecordMemory m_memory;
    // The nodes at positions 0, kRunLength, 2 * kRunLength, ...
    std::vector<const Links*> m_vecRunStarts;
};

// A node with its record; the record's text follows the node.
struct LinkInfoList::Node : LinkInfoList::Links {
    LinkInfo info;
};

inline const LinkInfo* LinkInfoList::const_iterator::operator*() const noexcept {
    return &static_cast<const Node*>(m_pLinks)->info;
}

inline LinkInfoList::Node* LinkInfoList::PlaceNode(std::size_t nLength, OLECHAR*& pChars) {
    // The text follows the node without padding; the memory keeps every node aligned.
    static_assert(alignof(Node) <= RecordMemory::kAlign);
    if (nLength > kMaxLength) {
        throw std::bad_alloc();
    }
    if (m_nSize % kRunLength == 0 && m_vecRunStarts.size() == m_vecRunStarts.capacity()) {
        GrowRunStarts();
    }
    void* pStorage = m_memory.Allocate(sizeof(Node) + (nLength + 1) * sizeof(OLECHAR));
    pChars = reinterpret_cast<OLECHAR*>(static_cast<std::byte*>(pStorage) + sizeof(Node));
    return static_cast<Node*>(pStorage);
}

inline void LinkInfoList::CopyChars(OLECHAR* pTo, const OLECHAR* pFrom,
                                    std::size_t nLength) noexcept {
    auto* pDestination = reinterpret_cast<std::byte*>(pTo);
    const auto* pSource = reinterpret_cast<const std::byte*>(pFrom);
    const std::size_t nBytes = nLength * sizeof(OLECHAR);
    if (nBytes > 32 && nBytes <= 64) {
        std::memcpy(pDestination, pSource, 32);
        std::memcpy(pDestination + nBytes - 32, pSource + nBytes - 32, 32);
    } else if (nBytes >= 16 && nBytes <= 32) {
        std::memcpy(pDestination, pSource, 16);
        std::memcpy(pDestination + nBytes - 16, pSource + nBytes - 16, 16);
    } else if (nBytes != 0) {
        std::memcpy(pDestination, pSource, nBytes);
    }
}

inline const LinkInfo& LinkInfoList::LinkNode(Node* pNode, LinkKindEnum kind, OLECHAR* pChars,
                                              std::size_t nLength, int nDoc, int nIndex,
                                              int nSubIndex) noexcept {
    pChars[nLength] = OLECHAR{0};
    Node* pPlaced = ::new (static_cast<void*>(pNode))
        Node{{m_ends.pPrevious, &m_ends},
             LinkInfo(kind, RecordText(pChars, nLength), nDoc, nIndex, nSubIndex)};
    m_ends.pPrevious->pNext = pPlaced;
    m_ends.pPrevious = pPlaced;
    if (m_nSize % kRunLength == 0) {
        // PlaceNode made the room, so this cannot throw.
        m_vecRunStarts.push_back(pPlaced);
    }
    ++m_nSize;
    return pPlaced->info;
}

} // namespace NavmarkEngine
