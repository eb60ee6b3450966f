// Memory for records that are all given back at once: blocks from operator new, each handed
// out front to back. Blocks grow from a small first one to a fixed size, so the room not yet
// used stays below one block whatever the number of records; a request larger than that gets
// a block of its own.
#pragma once

#include <cstddef>

namespace NavmarkEngine {

class RecordMemory {
public:
    RecordMemory() noexcept = default;
    ~RecordMemory() { Release(); }
    RecordMemory(const RecordMemory&) = delete;
    RecordMemory& operator=(const RecordMemory&) = delete;

    // nBytes at an address aligned to nAlign (a power of two, at most that of max_align_t);
    // throws std::bad_alloc when the heap has no room.
    void* Allocate(std::size_t nBytes, std::size_t nAlign) {
        const std::size_t nPadding = (0 - reinterpret_cast<std::size_t>(m_pNext)) & (nAlign - 1);
        const auto nRoom = static_cast<std::size_t>(m_pEnd - m_pNext);
        if (m_pNext != nullptr && nRoom >= nPadding && nRoom - nPadding >= nBytes) {
            std::byte* pResult = m_pNext + nPadding;
            m_pNext = pResult + nBytes;
            return pResult;
        }
        return AllocateFromNewBlock(nBytes, nAlign);
    }

    // Gives every block back.
    void Release() noexcept;

    static constexpr std::size_t kFirstBlockBytes = 512;
    static constexpr std::size_t kLargestBlockBytes = 4 * 1024;

private:
    struct Block {
        Block* pPrevious;
    };

    void* AllocateFromNewBlock(std::size_t nBytes, std::size_t nAlign);

    Block* m_pLast = nullptr;
    std::byte* m_pNext = nullptr;
    std::byte* m_pEnd = nullptr;
    std::size_t m_nNextBlockBytes = kFirstBlockBytes;
};

} // namespace NavmarkEngine
