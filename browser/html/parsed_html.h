// One HTML document parsed by gumbo, with the helpers the loader walks its tree with.
#pragma once

#include "browser/html/parser_memory.h"
#include "browser/html/shielded_source.h"
#include "browser/text/ascii.h"

#include <cstddef>
#include <gumbo.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace NavmarkBrowser {

// The parser would have held more memory than the loader allowed it.
class ParseMemoryLimitReached : public std::runtime_error {
public:
    ParseMemoryLimitReached() : std::runtime_error("the parser reached its memory limit") {}
};

// Owns the UTF-8 source and gumbo's tree over it (the tree points into the source, so the
// two live and die together; the object neither copies nor moves). Gumbo parses the source
// shielded (see ShieldedSource); texts read from the tree go through RestoreShielded.
class ParsedHtml {
public:
    // Throws std::bad_alloc when memory runs out while parsing, and ParseMemoryLimitReached when
    // the parser would hold more than nMemoryLimit bytes at once.
    explicit ParsedHtml(std::string strUtf8,
                        std::size_t nMemoryLimit = static_cast<std::size_t>(-1));
    ParsedHtml(const ParsedHtml&) = delete;
    ParsedHtml& operator=(const ParsedHtml&) = delete;

    const GumboNode& Document() const { return *m_pOutput->document; }
    const GumboNode& Root() const { return *m_pOutput->root; }
    // The shielded source the tree points into.
    const std::string& Source() const { return m_source.Text(); }
    // The offset in the original source of pAt, a character of Source() outside a stand-in.
    std::size_t SourceOffset(const char* pAt) const {
        return m_source.OriginalOffset(static_cast<std::size_t>(pAt - Source().data()));
    }
    // Frees the tree and hands over the original source.
    std::string TakeSource() &&;

private:
    // Frees the tree with the parser's memory, all at once.
    struct OutputDeleter {
        ParserMemory* pMemory;
        void operator()(GumboOutput* pOutput) const;
    };

    ShieldedSource m_source;
    std::unique_ptr<ParserMemory> m_pMemory; // outlives the tree
    std::unique_ptr<GumboOutput, OutputDeleter> m_pOutput;
};

bool IsElement(const GumboNode& node);
bool IsElement(const GumboNode& node, GumboTag tag);
// The attribute's value, or nothing when the element has no such attribute.
std::optional<std::string> AttributeValue(const GumboNode& element, const char* pszName);
bool HasAttribute(const GumboNode& element, const char* pszName);
// The tag name in upper case, as the browser reports it; also for elements gumbo does not know.
std::string UpperTagName(const GumboNode& element);
// The element's children that take part in the document: a template's contents do not.
const GumboVector& ChildrenOf(const GumboNode& node);
const GumboNode& ChildAt(const GumboVector& children, unsigned int nIndex);

enum class Descend { Into, Over };

// Calls fnVisit(child) for every node below node (elements, text, comments...), in tree order;
// returning Descend::Over skips the node's descendants. Iterative, so deep trees cannot exhaust
// the stack.
template <class Visit>
void ForEachNodeBelow(const GumboNode& node, Visit fnVisit) {
    struct Level {
        const GumboVector* pChildren;
        unsigned int nNext;
    };
    std::vector<Level> vecStack{{&ChildrenOf(node), 0}};
    while (!vecStack.empty()) {
        Level& level = vecStack.back();
        if (level.nNext == level.pChildren->length) {
            vecStack.pop_back();
            continue;
        }
        const GumboNode& child = ChildAt(*level.pChildren, level.nNext++);
        if (fnVisit(child) == Descend::Into && IsElement(child)) {
            vecStack.push_back({&ChildrenOf(child), 0});
        }
    }
}

// The same over elements only.
template <class Visit>
void ForEachElementBelow(const GumboNode& node, Visit fnVisit) {
    ForEachNodeBelow(node, [&](const GumboNode& child) {
        return IsElement(child) ? fnVisit(child) : Descend::Over;
    });
}

} // namespace NavmarkBrowser
