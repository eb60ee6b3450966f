/*
 * Runs gumbo over the shielded source and reads facts off the resulting tree. The constructor
 * routes the parser's allocations through a ParserMemory, and the output's deleter empties that
 * memory instead of walking the tree. Of the helpers below, those that return text taken from the
 * source pass it through RestoreShielded.
 */
#include "browser/html/parsed_html.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace NavmarkBrowser {

namespace {

// Lets ChildrenOf return a reference for childless nodes too. Its length of 0 ends a walk before
// the null data is read.
const GumboVector kNoChildren{nullptr, 0, 0};

} // namespace

ParsedHtml::ParsedHtml(std::string strUtf8, std::size_t nMemoryLimit)
    : m_source(std::move(strUtf8)), m_pMemory(std::make_unique<ParserMemory>()),
      m_pOutput(nullptr, OutputDeleter{m_pMemory.get()}) {
    GumboOptions options = m_pMemory->Options();
    options.max_errors = 0; // the loader reads no parse errors; do not keep them
    m_pMemory->SetLimit(nMemoryLimit);
    // The allocator and the limit must both be in place before this call, as the parse allocates
    // from its start.
    m_pOutput.reset(m_pMemory->Parse(options, Source().data(), Source().size()));
    // Parse has already freed every block when it returns null, so only the reason is left to
    // report.
    if (!m_pOutput) {
        if (m_pMemory->LimitReached()) {
            throw ParseMemoryLimitReached();
        }
        throw std::bad_alloc(); // the parser ran out of memory
    }
}

std::string ParsedHtml::TakeSource() && {
    // The tree points into the source's text, so it goes before that text is given away.
    m_pOutput.reset();
    return std::move(m_source).TakeOriginal();
}

void ParsedHtml::OutputDeleter::operator()(GumboOutput* pOutput) const {
    if (pOutput != nullptr) {
        pMemory->FreeAll();
    }
}

bool IsElement(const GumboNode& node) {
    return node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE;
}

bool IsElement(const GumboNode& node, GumboTag tag) {
    // The namespace counts too: a title inside an svg element has the same tag value as the HTML
    // one.
    return IsElement(node) && node.v.element.tag == tag &&
           node.v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

std::optional<std::string> AttributeValue(const GumboNode& element, const char* pszName) {
    const GumboAttribute* pAttribute = gumbo_get_attribute(&element.v.element.attributes, pszName);
    if (pAttribute == nullptr) {
        return std::nullopt;
    }
    return RestoreShielded(pAttribute->value);
}

bool HasAttribute(const GumboNode& element, const char* pszName) {
    return gumbo_get_attribute(&element.v.element.attributes, pszName) != nullptr;
}

std::string UpperTagName(const GumboNode& element) {
    std::string strName;
    if (element.v.element.tag != GUMBO_TAG_UNKNOWN) {
        strName = gumbo_normalized_tagname(element.v.element.tag);
    } else {
        // Works on a copy, because gumbo narrows the piece in place from the whole tag to its
        // name. A null piece gives an empty name.
        GumboStringPiece piece = element.v.element.original_tag;
        gumbo_tag_from_original_text(&piece);
        strName = RestoreShielded(std::string_view(piece.data == nullptr ? "" : piece.data,
                                                   piece.data == nullptr ? 0 : piece.length));
    }
    // Changes a to z only, so the bytes of UTF-8 characters in unknown names stay intact whatever
    // the locale.
    std::transform(strName.begin(), strName.end(), strName.begin(), [](char ch) {
        return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    });
    return strName;
}

const GumboVector& ChildrenOf(const GumboNode& node) {
    if (node.type == GUMBO_NODE_DOCUMENT) {
        return node.v.document.children;
    }
    if (node.type == GUMBO_NODE_ELEMENT) {
        return node.v.element.children;
    }
    return kNoChildren; // text, comments, and a template, whose contents are no descendants
}

// The index is not checked: it must be below children.length.
const GumboNode& ChildAt(const GumboVector& children, unsigned int nIndex) {
    return *static_cast<const GumboNode*>(children.data[nIndex]);
}

} // namespace NavmarkBrowser
