/*
 * Opens new blocks when the current one has no room for a request, and frees them all together.
 * The blocks form a chain through their headers, starting at m_pLast, and Release follows it.
 */
#include "engine/record_memory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

namespace NavmarkEngine {

void* RecordMemory::AllocateFromNewBlock(std::size_t nBytes, std::size_t nAlign) {
    constexpr std::size_t kHeader = alignof(std::max_align_t);
    static_assert(sizeof(Block) <= kHeader);
    if (nBytes > SIZE_MAX - kHeader - alignof(std::max_align_t)) {
        throw std::bad_alloc();
    }
    if (nBytes > kLargestBlockBytes) {
        // A block of its own, linked behind the current one, which stays in use.
        auto* pRaw = static_cast<std::byte*>(::operator new(kHeader + nBytes));
        Block* pBlock = ::new (pRaw) Block{nullptr};
        if (m_pLast != nullptr) {
            pBlock->pPrevious = m_pLast->pPrevious;
            m_pLast->pPrevious = pBlock;
        } else {
            // m_pNext stays null here, so the next small request still opens a normal block.
            m_pLast = pBlock;
        }
        return pRaw + kHeader;
    }
    // Adding nAlign leaves room for any padding. With a 16-byte header, 600 bytes aligned to 8
    // need 624, more than the first 512, so the block grows to fit.
    const std::size_t nBlockBytes = std::max(m_nNextBlockBytes, kHeader + nBytes + nAlign);
    auto* pRaw = static_cast<std::byte*>(::operator new(nBlockBytes));
    m_pLast = ::new (pRaw) Block{m_pLast};
    m_pNext = pRaw + kHeader;
    m_pEnd = pRaw + nBlockBytes;
    m_nNextBlockBytes = std::min(m_nNextBlockBytes * 2, kLargestBlockBytes);
    // The distance up to the next multiple of nAlign: an address ending in 20 with alignment 8
    // gives 4.
    const std::size_t nPadding = (0 - reinterpret_cast<std::size_t>(m_pNext)) & (nAlign - 1);
    std::byte* pResult = m_pNext + nPadding;
    m_pNext = pResult + nBytes;
    return pResult;
}

void RecordMemory::Release() noexcept {
    while (m_pLast != nullptr) {
        // The link lies inside the block, so it is read before the block is freed.
        Block* pPrevious = m_pLast->pPrevious;
        ::operator delete(static_cast<void*>(m_pLast));
        m_pLast = pPrevious;
    }
    m_pNext = nullptr;
    m_pEnd = nullptr;
    m_nNextBlockBytes = kFirstBlockBytes;
}

} // namespace NavmarkEngine
