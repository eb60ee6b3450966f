// Memory for records that are all given back at once: blocks from operator new, each handed
// out front to back. Blocks grow from a small first one to a fixed size, so the room not yet
// used stays below one block whatever the number of records; a request larger than that gets
// a block of its own. Rewinding keeps the blocks for the records to come, as a vector keeps its
// capacity, so a list filled again writes into memory the process already has.
#pragma once

#include <cstddef>

namespace NavmarkEngine {

class RecordMemory {
public:
    // Every piece handed out starts at a multiple of nAlign, a power of two no larger than
    // kAlign, as every request is rounded up to one.
    explicit RecordMemory(std::size_t nAlign = kAlign) noexcept : m_nAlignMask(nAlign - 1) {}
    ~RecordMemory() { Release(); }
    RecordMemory(const RecordMemory&) = delete;
    RecordMemory& operator=(const RecordMemory&) = delete;

    // The largest alignment of a piece, and the default one.
    static constexpr std::size_t kAlign = alignof(void*) > 8 ? alignof(void*) : 8;

    // nBytes (at least one) at an address aligned as the constructor was told; throws
    // std::bad_alloc when the heap has no room.
    void* Allocate(std::size_t nBytes) {
        const std::size_t nRounded = (nBytes + m_nAlignMask) & ~m_nAlignMask;
        if (nRounded >= nBytes && static_cast<std::size_t>(m_pEnd - m_pNext) >= nRounded) {
            std::byte* pResult = m_pNext;
            m_pNext = pResult + nRounded;
            return pResult;
        }
        return AllocateFromNextBlock(nBytes);
    }

    // Makes all memory free again: what was handed out is no longer used. The blocks of the
    // regular size stay and are handed out again from the first, so what is kept never exceeds
    // what the largest filling needed; blocks of their own go back at once.
    void Rewind() noexcept;
    // Gives every block back.
    void Release() noexcept;

    static constexpr std::size_t kFirstBlockBytes = 512;
    static constexpr std::size_t kLargestBlockBytes = 4 * 1024;

private:
    struct Block {
        Block* pNext;
        std::size_t nBytes; // the whole block, this header included
    };

    void* AllocateFromNextBlock(std::size_t nBytes);
    void* AllocateOwnBlock(std::size_t nBytes);
    void UseBlock(Block* pBlock) noexcept;
    static void FreeChain(Block* pBlock) noexcept;

    // The regular blocks in the order they are used: the first, ..., the one in use, then
    // those kept from an earlier filling that are not yet used again.
    Block* m_pFirst = nullptr;
    Block* m_pCurrent = nullptr;
    // The blocks of their own, for requests larger than a regular block.
    Block* m_pOwnBlocks = nullptr;
    std::byte* m_pNext = nullptr;
    std::byte* m_pEnd = nullptr;
    std::size_t m_nNextBlockBytes = kFirstBlockBytes;
    std::size_t m_nAlignMask;
};

} // namespace NavmarkEngine
