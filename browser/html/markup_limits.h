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
    bool bFormsLeftOut = false;
    // The markup mixes constructs whose nesting the model may get wrong (see LimitMarkup): the
    // parser's tree can nest deeper than the limits aim at, and the parser may fail on it.
    bool bModelUnsure = false;
};

// Follows the tags as the HTML parser nests them (raw text, comments, implied end tags, scopes,
// the list of formatting elements it reopens, templates and foreign content), and where it
// cannot tell what the parser does, takes the deeper case, to keep the parser's tree
// within a small factor of the limit (the parser adds tbody, tr and reopened formatting itself;
// the README names the known gaps).
// Where an element would nest deeper than limits.nMaxNesting, the markup gets an end tag for
// the innermost element first, so that the new one becomes its sibling. Attributes beyond
// limits.nMaxAttributes, formatting start tags beyond limits.nMaxOpenFormatting entries and form
// start tags beyond limits.nMaxNestedForms open forms are left out. Markup within the bounds
// comes back unchanged, but for start tags the parser cannot take safely, which are left out:
// svg and MathML elements named as table parts or selects, and HTML selects within svg or
// MathML content. bModelUnsure tells where HTML table parts,
// selects, templates, framesets or raw text elements open within svg or MathML content, svg or
// MathML content within a table, select or template, or raw text elements, templates or selects
// within a select: mixes the model follows only in part.
LimitedMarkup LimitMarkup(std::string strHtml, const LoadLimits& limits);

} // namespace NavmarkBrowser
