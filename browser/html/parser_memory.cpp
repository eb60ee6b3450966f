/*
 * Supplies gumbo's allocator and lets a failed allocation abandon the parse: Fail jumps back into
 * Parse, which frees everything and returns null. Small requests are cut from chunks and recycled
 * through one free list per size class, while larger ones get their own malloc and a place in a
 * linked ring. The options hold a pointer to this object, so it must outlive their use.
 */
#include "browser/html/parser_memory.h"

#include <algorithm>
#include <cstdlib>

namespace NavmarkBrowser {

namespace {

// Integer division drops the remainder: 13 to a multiple of 8 gives 20 / 8 * 8 = 16, and 16 stays
// 16.
constexpr std::size_t RoundUp(std::size_t nBytes, std::size_t nTo) {
    return (nBytes + nTo - 1) / nTo * nTo;
}

// The word just before a block: its size class (1 to the number of classes), or 0 for a
// large block.
std::size_t& ClassOf(void* p) {
    return *reinterpret_cast<std::size_t*>(static_cast<char*>(p) - sizeof(std::size_t));
}

} // namespace

static_assert(alignof(void*) <= 8 && alignof(std::size_t) <= 8 && alignof(double) <= 8 &&
                  alignof(long long) <= 8,
              "the parser's blocks are aligned for its pointers, sizes and integers");

ParserMemory::~ParserMemory() {
    FreeAll();
}

GumboOptions ParserMemory::Options() {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &ParserMemory::Allocate;
    options.deallocator = &ParserMemory::Deallocate;
    options.userdata = this;
    return options;
}

GumboOutput* ParserMemory::Parse(const GumboOptions& options, const char* pBuffer,
                                 std::size_t nLength) {
    // The parser's own frames hold nothing to clean up: a jump out of them, with every block
    // then freed, ends the parse.
    if (setjmp(m_jump) != 0) {
        // The jump skipped the reset after the parser's call. Left set, the flag would let a later
        // failure jump into a frame that has returned.
        m_bParsing = false;
        FreeAll();
        return nullptr;
    }
    m_bParsing = true;
    GumboOutput* pOutput = gumbo_parse_with_options(&options, pBuffer, nLength);
    m_bParsing = false;
    return pOutput;
}

void* ParserMemory::Obtain(std::size_t nBytes) {
    // Compares with the room left, since adding to m_nHeld could overflow. With a limit of 100000
    // and 65536 held, 34464 remain, so another chunk is refused. The min keeps the difference at 0
    // when the limit is set below what is already held.
    if (nBytes > m_nLimit - std::min(m_nHeld, m_nLimit)) {
        m_bLimitReached = true;
        return Fail();
    }
    void* pRaw = std::malloc(nBytes);
    if (pRaw == nullptr) {
        return Fail();
    }
    m_nHeld += nBytes;
    return pRaw;
}

void* ParserMemory::Fail() {
    if (m_bParsing) {
        std::longjmp(m_jump, 1);
    }
    return nullptr;
}

void* ParserMemory::Allocate(void* pUserData, std::size_t nBytes) {
    auto& memory = *static_cast<ParserMemory*>(pUserData);
    // Rounded up without overflow: a size near the largest must not wrap to a small class.
    const std::size_t nClass = nBytes == 0 ? 1 : nBytes / kAlign + (nBytes % kAlign != 0 ? 1 : 0);
    // 13 bytes make class 2 (16 bytes), 512 make class 64, the last small one, and 513 go to a
    // block of their own.
    return nClass <= kSmallClasses ? memory.AllocateSmall(nClass) : memory.AllocateLarge(nBytes);
}

void* ParserMemory::AllocateSmall(std::size_t nClass) {
    FreeSlot*& pFreeSlot = m_arrFreeSlots[nClass - 1];
    // A recycled slot still has its class in the word before it, so nothing is written there
    // again.
    if (pFreeSlot != nullptr) {
        FreeSlot* pSlot = pFreeSlot;
        pFreeSlot = pSlot->pNext;
        return pSlot;
    }
    constexpr std::size_t kHeader = RoundUp(sizeof(std::size_t), kAlign);
    const std::size_t nSlotBytes = kHeader + nClass * kAlign;
    // Both pointers start out null, so the first request also lands here. Room too short for this
    // slot stays unused until FreeAll.
    if (static_cast<std::size_t>(m_pEnd - m_pFree) < nSlotBytes) {
        constexpr std::size_t kChunkHeader = RoundUp(sizeof(Chunk), kAlign);
        auto* pChunk = static_cast<Chunk*>(Obtain(kChunkBytes));
        if (pChunk == nullptr) {
            return nullptr;
        }
        pChunk->pNext = m_pChunks;
        m_pChunks = pChunk;
        m_pFree = reinterpret_cast<char*>(pChunk) + kChunkHeader;
        m_pEnd = reinterpret_cast<char*>(pChunk) + kChunkBytes;
    }
    void* p = m_pFree + kHeader;
    m_pFree += nSlotBytes;
    ClassOf(p) = nClass;
    return p;
}

void* ParserMemory::AllocateLarge(std::size_t nBytes) {
    constexpr std::size_t kHeader = RoundUp(sizeof(Large) + sizeof(std::size_t), kAlign);
    // A size so large that adding the header would wrap fails here, instead of obtaining a tiny
    // block.
    void* pRaw =
        nBytes <= static_cast<std::size_t>(-1) - kHeader ? Obtain(kHeader + nBytes) : Fail();
    if (pRaw == nullptr) {
        return nullptr;
    }
    auto* pBlock = static_cast<Large*>(pRaw);
    pBlock->nBytes = kHeader + nBytes;
    // m_large is the ring's fixed head and points to itself when empty, so linking and unlinking
    // need no null checks.
    pBlock->pPrev = &m_large;
    pBlock->pNext = m_large.pNext;
    m_large.pNext->pPrev = pBlock;
    m_large.pNext = pBlock;
    void* p = static_cast<char*>(pRaw) + kHeader;
    ClassOf(p) = 0;
    return p;
}

void ParserMemory::Deallocate(void* pUserData, void* p) {
    if (p == nullptr) {
        return;
    }
    auto& memory = *static_cast<ParserMemory*>(pUserData);
    const std::size_t nClass = ClassOf(p);
    if (nClass != 0) {
        // The link overwrites the block's own first bytes, which even the smallest class has room
        // for. The chunk stays counted in m_nHeld.
        auto* pSlot = static_cast<FreeSlot*>(p);
        pSlot->pNext = memory.m_arrFreeSlots[nClass - 1];
        memory.m_arrFreeSlots[nClass - 1] = pSlot;
        return;
    }
    // Must match the header in AllocateLarge, or free would get a pointer malloc never returned.
    constexpr std::size_t kHeader = RoundUp(sizeof(Large) + sizeof(std::size_t), kAlign);
    auto* pBlock = reinterpret_cast<Large*>(static_cast<char*>(p) - kHeader);
    pBlock->pPrev->pNext = pBlock->pNext;
    pBlock->pNext->pPrev = pBlock->pPrev;
    memory.m_nHeld -= pBlock->nBytes;
    std::free(pBlock);
}

void ParserMemory::FreeAll() {
    while (m_large.pNext != &m_large) {
        Large* pBlock = m_large.pNext;
        m_large.pNext = pBlock->pNext;
        std::free(pBlock);
    }
    // The loop kept only pNext up to date, so the head's back link is restored here.
    m_large.pPrev = &m_large;
    while (m_pChunks != nullptr) {
        Chunk* pChunk = m_pChunks;
        m_pChunks = pChunk->pNext;
        std::free(pChunk);
    }
    // The free slots and the current room lay in the freed chunks, so they are forgotten as well.
    // A second call then finds nothing to free, as when the destructor follows the tree's deleter.
    m_pFree = nullptr;
    m_pEnd = nullptr;
    m_arrFreeSlots.fill(nullptr);
    m_nHeld = 0;
}

} // namespace NavmarkBrowser
