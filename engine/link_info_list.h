// The engine's item list: the records that it owns, in order.
//
// The records lie side by side in chunks of kChunkRecords, their texts one after another in the
// list's text memory (record_memory.h), packed; nothing else is kept per record, so a first scan
// writes no more memory than the records and their texts take, in two places, in order. A lookup
// by position reads its record's chunk from a table. Emptying the list keeps the chunks and the
// text memory for the next filling; they go back when the list goes. Records and their texts
// never move: a pointer to one stays valid until the list is emptied.
#pragma once

#include "com/wide_string.h"
#include "engine/link_info.h"
#include "engine/record_memory.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace NavmarkEngine {

class LinkInfoList {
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
        const LinkInfo* operator*() const noexcept { return m_pList->RecordAt(m_nPosition); }
        const_iterator& operator++() noexcept {
            ++m_nPosition;
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator result = *this;
            ++*this;
            return result;
        }
        const_iterator& operator--() noexcept {
            --m_nPosition;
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
        const_iterator(const LinkInfoList* pList, std::size_t nPosition) noexcept
            : m_pList(pList), m_nPosition(nPosition) {}
        const LinkInfoList* m_pList = nullptr;
        std::size_t m_nPosition = 0;
    };

    LinkInfoList() noexcept = default;
    ~LinkInfoList() = default;
    LinkInfoList(const LinkInfoList&) = delete;
    LinkInfoList& operator=(const LinkInfoList&) = delete;

    // Creates a record from the five values, with a copy of the text, and appends it at the back.
    // Inline, as it runs for every item of a scan.
    const LinkInfo& Append(LinkKindEnum kind, WideStringView wstrText, int nDoc, int nIndex,
                           int nSubIndex) {
        OLECHAR* pChars = PlaceText(wstrText.size());
        CopyChars(pChars, wstrText.data(), wstrText.size());
        return PlaceRecord(kind, pChars, wstrText.size(), nDoc, nIndex, nSubIndex);
    }
    // The same, with the text made of wstrPrefix followed by wstrText.
    const LinkInfo& AppendJoined(LinkKindEnum kind, WideStringView wstrPrefix,
                                 WideStringView wstrText, int nDoc, int nIndex, int nSubIndex);
    // Destroys every record; the memory stays for the records to come.
    void Clear() noexcept;

    bool IsEmpty() const noexcept { return m_nSize == 0; }
    std::size_t Size() const noexcept { return m_nSize; }
    // The record at nPosition, or null when nPosition is not below Size().
    const LinkInfo* At(std::size_t nPosition) const noexcept {
        return nPosition < m_nSize ? RecordAt(nPosition) : nullptr;
    }
    // The last record; the list must not be empty.
    const LinkInfo* Last() const noexcept { return RecordAt(m_nSize - 1); }
    const_iterator begin() const noexcept { return const_iterator(this, 0); }
    const_iterator end() const noexcept { return const_iterator(this, m_nSize); }

private:
    // The records of one chunk: a power of two, so that a position splits with a shift, and
    // 4 KiB of records where a record is 32 bytes.
    static constexpr std::size_t kChunkRecords = 128;
    struct Chunk {
        alignas(LinkInfo) std::byte storage[kChunkRecords * sizeof(LinkInfo)];
    };

    // The longest text a record can hold.
    static constexpr std::size_t kMaxLength =
        (static_cast<std::size_t>(-1) - sizeof(LinkInfo)) / sizeof(OLECHAR) - 1;

    const LinkInfo* RecordAt(std::size_t nPosition) const noexcept {
        const Chunk& chunk = *m_vecChunks[nPosition / kChunkRecords];
        return std::launder(reinterpret_cast<const LinkInfo*>(
            chunk.storage + nPosition % kChunkRecords * sizeof(LinkInfo)));
    }
    // Memory for a text of nLength characters and its NUL; throws std::bad_alloc when the text
    // is too long or the heap has no room.
    OLECHAR* PlaceText(std::size_t nLength) {
        if (nLength > kMaxLength) {
            throw std::bad_alloc();
        }
        return static_cast<OLECHAR*>(m_texts.Allocate((nLength + 1) * sizeof(OLECHAR)));
    }
    // Adds a chunk for the records to come; throws std::bad_alloc.
    void AddChunk();
    // Copies nLength characters. Texts of 16 to 64 bytes, most items' texts, take two moves of
    // a fixed size that may overlap, inline; the others go through memcpy.
    static void CopyChars(OLECHAR* pTo, const OLECHAR* pFrom, std::size_t nLength) noexcept;
    // Terminates the text and makes the record at the back, in a new chunk when the last one is
    // full; throws std::bad_alloc when the heap has no room for it.
    const LinkInfo& PlaceRecord(LinkKindEnum kind, OLECHAR* pChars, std::size_t nLength, int nDoc,
                                int nIndex, int nSubIndex);

    std::size_t m_nSize = 0;
    // The chunks in order, those kept from an earlier filling included.
    std::vector<std::unique_ptr<Chunk>> m_vecChunks;
    // The texts, each followed by its NUL, with no room between them.
    RecordMemory m_texts{alignof(OLECHAR)};
};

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

inline const LinkInfo& LinkInfoList::PlaceRecord(LinkKindEnum kind, OLECHAR* pChars,
                                                 std::size_t nLength, int nDoc, int nIndex,
                                                 int nSubIndex) {
    static_assert(std::is_trivially_destructible_v<LinkInfo>);
    if (m_nSize / kChunkRecords == m_vecChunks.size()) {
        AddChunk();
    }
    pChars[nLength] = OLECHAR{0};
    Chunk& chunk = *m_vecChunks[m_nSize / kChunkRecords];
    const LinkInfo* pPlaced =
        ::new (static_cast<void*>(chunk.storage + m_nSize % kChunkRecords * sizeof(LinkInfo)))
            LinkInfo(kind, RecordText(pChars, nLength), nDoc, nIndex, nSubIndex);
    ++m_nSize;
    return *pPlaced;
}

} // namespace NavmarkEngine
