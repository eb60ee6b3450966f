#include "engine/record_memory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

namespace NavmarkEngine {

namespace {

constexpr std::size_t kHeader = alignof(std::max_align_t);

} // namespace

void* RecordMemory::AllocateFromNextBlock(std::size_t nBytes) {
    static_assert(sizeof(Block) <= kHeader && kHeader % kAlign == 0);
    if (nBytes > SIZE_MAX - kHeader - kAlign) {
        throw std::bad_alloc();
    }
    nBytes = (nBytes + m_nAlignMask) & ~m_nAlignMask;
    if (nBytes > kLargestBlockBytes) {
        // A block of its own; the current block stays in use.
        return AllocateOwnBlock(nBytes);
    }
    const std::size_t nNeeded = kHeader + nBytes;
    // A kept block takes the request if it is large enough; one that is not goes back, so the
    // kept blocks never add up to more than one filling used.
    Block* pKept = m_pCurrent != nullptr ? m_pCurrent->pNext : m_pFirst;
    while (pKept != nullptr && pKept->nBytes < nNeeded) {
        Block* pAfter = pKept->pNext;
        ::operator delete(static_cast<void*>(pKept));
        pKept = pAfter;
        (m_pCurrent != nullptr ? m_pCurrent->pNext : m_pFirst) = pKept;
    }
    if (pKept == nullptr) {
        const std::size_t nBlockBytes = std::max(m_nNextBlockBytes, nNeeded);
        pKept = ::new (::operator new(nBlockBytes)) Block{nullptr, nBlockBytes};
        (m_pCurrent != nullptr ? m_pCurrent->pNext : m_pFirst) = pKept;
        m_nNextBlockBytes = std::min(m_nNextBlockBytes * 2, kLargestBlockBytes);
    }
    UseBlock(pKept);
    std::byte* pResult = m_pNext;
    m_pNext = pResult + nBytes;
    return pResult;
}

void* RecordMemory::AllocateOwnBlock(std::size_t nBytes) {
    auto* pRaw = static_cast<std::byte*>(::operator new(kHeader + nBytes));
    m_pOwnBlocks = ::new (pRaw) Block{m_pOwnBlocks, kHeader + nBytes};
    return pRaw + kHeader;
}

void RecordMemory::UseBlock(Block* pBlock) noexcept {
    m_pCurrent = pBlock;
    auto* pRaw = reinterpret_cast<std::byte*>(pBlock);
    m_pNext = pRaw + kHeader;
    m_pEnd = pRaw + pBlock->nBytes;
}

void RecordMemory::Rewind() noexcept {
    FreeChain(m_pOwnBlocks);
    m_pOwnBlocks = nullptr;
    m_pCurrent = nullptr;
    m_pNext = nullptr;
    m_pEnd = nullptr;
}

void RecordMemory::Release() noexcept {
    Rewind();
    FreeChain(m_pFirst);
    m_pFirst = nullptr;
    m_nNextBlockBytes = kFirstBlockBytes;
}

void RecordMemory::FreeChain(Block* pBlock) noexcept {
    while (pBlock != nullptr) {
        Block* pNext = pBlock->pNext;
        ::operator delete(static_cast<void*>(pBlock));
        pBlock = pNext;
    }
}

} // namespace NavmarkEngine
