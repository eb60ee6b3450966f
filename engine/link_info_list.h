// The engine's item list: a doubly linked list of the records that it owns.
//
// The list's nodes lie one after another in memory blocks of their own, the records with their
// texts (each text right behind its record) in others (record_memory.h), so a scan writes both in
// order instead of taking scattered blocks out of the heap's free lists, a walk along the list
// touches only the nodes, and emptying the list hands every block back at once. Records and their
// texts never move: a pointer to one stays valid until the list is emptied.
#pragma once

#include "engine/link_info.h"
#include "engine/record_memory.h"
#include "engine/wide_string.h"

#include <cstddef>
#include <iterator>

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
    const LinkInfo& Append(LinkKindEnum kind, WideStringView wstrText, int nDoc, int nIndex,
                           int nSubIndex) {
        return AppendJoined(kind, WideStringView(), wstrText, nDoc, nIndex, nSubIndex);
    }
    // The same, with the text made of wstrPrefix followed by wstrText.
    const LinkInfo& AppendJoined(LinkKindEnum kind, WideStringView wstrPrefix,
                                 WideStringView wstrText, int nDoc, int nIndex, int nSubIndex);
    // Destroys every record and gives all memory back.
    void Clear() noexcept;

    bool IsEmpty() const noexcept { return m_nSize == 0; }
    std::size_t Size() const noexcept { return m_nSize; }
    // The last record; the list must not be empty.
    const LinkInfo* Last() const noexcept { return *std::prev(end()); }
    const_iterator begin() const noexcept { return const_iterator(m_ends.pNext); }
    const_iterator end() const noexcept { return const_iterator(&m_ends); }

private:
    // The list is a ring through m_ends: its pNext is the first node, its pPrevious the last.
    Links m_ends{&m_ends, &m_ends};
    std::size_t m_nSize = 0;
    RecordMemory m_nodes;
    RecordMemory m_records;
};

struct LinkInfoList::Node : LinkInfoList::Links {
    const LinkInfo* pInfo;
};

inline const LinkInfo* LinkInfoList::const_iterator::operator*() const noexcept {
    return static_cast<const Node*>(m_pLinks)->pInfo;
}

} // namespace NavmarkEngine
