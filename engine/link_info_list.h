// The engine's item list: a doubly linked list of pointers to the records that it owns.
//
// Records and list nodes are laid out one after another in memory blocks that the list keeps
// until it is emptied, so a scan writes its records in order instead of taking scattered blocks
// out of the heap's free lists, and emptying the list destroys the records and hands every block
// back at once. Records never move: a pointer to one stays valid until the list is emptied.
#pragma once

#include "engine/link_info.h"
#include "engine/wide_string.h"

#include <cstddef>
#include <list>
#include <memory_resource>

class LinkInfoList {
public:
    using const_iterator = std::pmr::list<LinkInfo*>::const_iterator;

    LinkInfoList() = default;
    ~LinkInfoList() { Clear(); }
    LinkInfoList(const LinkInfoList&) = delete;
    LinkInfoList& operator=(const LinkInfoList&) = delete;

    // Creates a record from the five values and appends it at the back.
    const LinkInfo& Append(LinkKindEnum kind, WideString&& wstrText, int nDoc, int nIndex,
                           int nSubIndex);
    // Destroys every record and gives all memory back.
    void Clear() noexcept;

    bool IsEmpty() const noexcept { return m_listRecords.empty(); }
    std::size_t Size() const noexcept { return m_listRecords.size(); }
    // The last record; the list must not be empty.
    const LinkInfo* Last() const noexcept { return m_listRecords.back(); }
    const_iterator begin() const noexcept { return m_listRecords.begin(); }
    const_iterator end() const noexcept { return m_listRecords.end(); }

private:
    // Declared first: the list's nodes live in it. Its blocks come from operator new, whatever
    // default memory resource the host process may have set.
    std::pmr::monotonic_buffer_resource m_memory{std::pmr::new_delete_resource()};
    std::pmr::list<LinkInfo*> m_listRecords{&m_memory};
};
