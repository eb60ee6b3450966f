/*
 * Routes gumbo's allocations through malloc, with a small header that links the blocks into a ring
 * around m_head. Parse sets a jump point first; when an allocation fails during the parse,
 * Allocate jumps back there, the blocks are freed and Parse returns null. The object must outlive
 * the options and the tree, since the options point to it and the tree lives in its blocks.
 */
#include "browser/html/parser_memory.h"

#include <cstdlib>

namespace NavmarkBrowser {

namespace {

// Each block's links sit before the parser's bytes, padded to keep them aligned.
constexpr std::size_t kHeaderBytes = (sizeof(void*) * 2 + alignof(std::max_align_t) - 1) /
                                     alignof(std::max_align_t) * alignof(std::max_align_t);

} // namespace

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
        m_bParsing = false;
        FreeAll();
        return nullptr;
    }
    m_bParsing = true;
    GumboOutput* pOutput = gumbo_parse_with_options(&options, pBuffer, nLength);
    m_bParsing = false;
    return pOutput;
}

void* ParserMemory::Allocate(void* pUserData, std::size_t nBytes) {
    auto& memory = *static_cast<ParserMemory*>(pUserData);
    // A size near the maximum would wrap around in the addition, so it counts as a failed
    // allocation.
    void* pRaw = nBytes <= static_cast<std::size_t>(-1) - kHeaderBytes
                     ? std::malloc(kHeaderBytes + nBytes)
                     : nullptr;
    if (pRaw == nullptr) {
        // The jump is valid while Parse's frame is live; outside a parse the failure is reported
        // as null.
        if (memory.m_bParsing) {
            std::longjmp(memory.m_jump, 1);
        }
        return nullptr;
    }
    auto* pBlock = static_cast<Block*>(pRaw);
    pBlock->pPrev = &memory.m_head;
    pBlock->pNext = memory.m_head.pNext;
    memory.m_head.pNext->pPrev = pBlock;
    memory.m_head.pNext = pBlock;
    return static_cast<char*>(pRaw) + kHeaderBytes;
}

void ParserMemory::Deallocate(void* /*pUserData*/, void* p) {
    if (p == nullptr) {
        return;
    }
    // Steps back over the header, so p must come from Allocate.
    auto* pBlock = reinterpret_cast<Block*>(static_cast<char*>(p) - kHeaderBytes);
    pBlock->pPrev->pNext = pBlock->pNext;
    pBlock->pNext->pPrev = pBlock->pPrev;
    std::free(pBlock);
}

void ParserMemory::FreeAll() {
    // Follows pNext alone and leaves an empty ring, so a second call, such as the destructor's,
    // does nothing.
    while (m_head.pNext != &m_head) {
        Block* pBlock = m_head.pNext;
        m_head.pNext = pBlock->pNext;
        std::free(pBlock);
    }
    m_head.pPrev = &m_head;
}

} // namespace NavmarkBrowser
