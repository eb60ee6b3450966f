// The memory the HTML parser allocates, kept by this object, so that running out of memory
// while parsing ends the parse with every block freed instead of crashing the parser (which
// does not check its allocations), and so that its tree is freed all at once.
#pragma once

#include <array>
#include <csetjmp>
#include <cstddef>
#include <gumbo.h>

namespace NavmarkBrowser {

// Small blocks (most of the parser's: nodes, tokens, short texts and vectors) are cut from
// chunks, and those freed are handed out again for the same size; larger blocks are allocated
// one by one. Either way a block says which it is in the word before it.
class ParserMemory {
public:
    ParserMemory() = default;
    ParserMemory(const ParserMemory&) = delete;
    ParserMemory& operator=(const ParserMemory&) = delete;
    ~ParserMemory(); // frees what is left

    // Options that allocate from this object.
    GumboOptions Options();
    // The bytes the parser may hold at once; a parse that would take more ends as if memory
    // had run out, and LimitReached() then tells so. No limit unless set.
    void SetLimit(std::size_t nBytes) { m_nLimit = nBytes; }
    bool LimitReached() const { return m_bLimitReached; }
    // The bytes obtained from the system and not yet given back.
    std::size_t BytesHeld() const { return m_nHeld; }
    // Parses with the options; null when memory ran out (everything allocated is freed).
    GumboOutput* Parse(const GumboOptions& options, const char* pBuffer, std::size_t nLength);
    // Frees every block at once: the parser's tree goes with them, without its recursive free
    // (whose depth the document would decide).
    void FreeAll();

private:
    // The parser's blocks hold pointers, sizes and integers, no wider than 8 bytes: 8-byte
    // alignment serves them all, and a block's header takes one such word.
    static constexpr std::size_t kAlign = 8;
    static constexpr std::size_t kSmallClasses = 64; // blocks up to 64 * kAlign bytes
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    struct Large {
        Large* pPrev;
        Large* pNext;
        std::size_t nBytes; // obtained for it, header included
    };
    struct Chunk {
        Chunk* pNext;
    };
    struct FreeSlot {
        FreeSlot* pNext;
    };

    static void* Allocate(void* pUserData, std::size_t nBytes);
    static void Deallocate(void* pUserData, void* p);

    void* AllocateSmall(std::size_t nClass);
    void* AllocateLarge(std::size_t nBytes);
    // malloc within the limit, or the end of the parse when it fails during one; null only
    // outside a parse.
    void* Obtain(std::size_t nBytes);
    void* Fail();

    Large m_large{&m_large, &m_large, 0};
    Chunk* m_pChunks = nullptr;
    char* m_pFree = nullptr; // the current chunk's room not handed out yet
    char* m_pEnd = nullptr;
    std::array<FreeSlot*, kSmallClasses> m_arrFreeSlots{};
    std::size_t m_nHeld = 0;
    std::size_t m_nLimit = static_cast<std::size_t>(-1);
    bool m_bLimitReached = false;
    std::jmp_buf m_jump{};
    bool m_bParsing = false;
};

} // namespace NavmarkBrowser
