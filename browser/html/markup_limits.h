// Keeps the markup of one document within the loader's nesting and attribute bounds before the
// HTML parser sees it, so that parsing stays linear in the input and no deep tree is built.
#pragma once

#include "browser/html/load_limits.h"

#include <string>

namespace NavmarkBrowser {

struct LimitedMarkup {
    std::string strHtml;          // the markup to parse
    bool bNestingLimited = false; // elements were placed beside their parent
    bool bAttributesLeftOut = false;
    bool bFormattingLeftOut = false;
};

// Follows the tags as the HTML parser nests them (raw text, comments, implied end tags, scopes
// and foreign content), conservatively: the depth it follows is never less than the depth the
// parser builds, up to a small factor for the elements the parser adds itself (tbody, tr,
// reopened formatting). Where an element would nest deeper than limits.nMaxNesting, the markup
// gets an end tag for the innermost element first, so that the new one becomes its sibling.
// Attributes beyond limits.nMaxAttributes and formatting start tags beyond
// limits.nMaxOpenFormatting are left out. Markup within the bounds comes back unchanged, but for
// select start tags in svg or MathML content, which the parser cannot take safely (left out).
LimitedMarkup LimitMarkup(std::string strHtml, const LoadLimits& limits);

} // namespace NavmarkBrowser
