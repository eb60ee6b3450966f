// How deep the HTML parser nested a document's elements, and the depth the loader's markup
// limits keep that within.
#pragma once

#include "browser/html/parsed_html.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace NavmarkTestSupport {

// The depth of the deepest node (the document node is depth 0), walked without recursion.
inline std::size_t ParsedTreeDepth(const NavmarkBrowser::ParsedHtml& html) {
    std::size_t nDeepest = 0;
    std::vector<std::pair<const GumboNode*, std::size_t>> vecStack{{&html.Document(), 0}};
    while (!vecStack.empty()) {
        const auto [pNode, nDepth] = vecStack.back();
        vecStack.pop_back();
        nDeepest = std::max(nDeepest, nDepth);
        const GumboVector& children = pNode->type == GUMBO_NODE_TEMPLATE
                                          ? pNode->v.element.children
                                          : NavmarkBrowser::ChildrenOf(*pNode);
        for (unsigned int i = 0; i < children.length; ++i) {
            vecStack.push_back({&NavmarkBrowser::ChildAt(children, i), nDepth + 1});
        }
    }
    return nDeepest;
}

// The deepest tree the parser may build from markup that LimitMarkup kept within nMaxNesting:
// the limit, times a small factor for the elements the parser adds itself (html, body, tbody,
// tr, reopened formatting).
inline std::size_t MaxParsedDepth(std::size_t nMaxNesting) {
    return 4 * nMaxNesting;
}

} // namespace NavmarkTestSupport
