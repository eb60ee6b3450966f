// The memory the HTML parser allocates, kept in a list of its own, so that running out of
// memory while parsing ends the parse with every block freed instead of crashing the parser
// (which does not check its allocations), and so that its tree is freed in one loop.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <gumbo.h>

namespace NavmarkBrowser {

class ParserMemory {
public:
    ParserMemory() = default;
    ParserMemory(const ParserMemory&) = delete;
    ParserMemory& operator=(const ParserMemory&) = delete;
    ~ParserMemory(); // frees what is left

    // Options that allocate from this object.
    GumboOptions Options();
    // Parses with the options; null when memory ran out (everything allocated is freed).
    GumboOutput* Parse(const GumboOptions& options, const char* pBuffer, std::size_t nLength);
    // Frees every block at once: the parser's tree goes with them, without its recursive free
    // (whose depth the document would decide).
    void FreeAll();

private:
    struct Block {
        Block* pPrev;
        Block* pNext;
    };

    static void* Allocate(void* pUserData, std::size_t nBytes);
    static void Deallocate(void* pUserData, void* p);

    Block m_head{&m_head, &m_head};
    std::jmp_buf m_jump{};
    bool m_bParsing = false;
};

} // namespace NavmarkBrowser
