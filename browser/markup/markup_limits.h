// Keeps the markup of one document within the loader's nesting and attribute bounds before the
// HTML parser sees it, so that parsing stays linear in the input and no deep tree is built.
#pragma once

#include <cstddef>
#include <string>

namespace NavmarkBrowser {

struct MarkupLimits {
    // How deep elements may nest: an element that would nest deeper is placed beside its parent
    // instead, as a browser's parser does from a depth of 512.
    std::size_t nMaxNesting = 512;
    // Attributes kept per element; the later ones are left out.
    std::size_t nMaxAttributes = 1024;
    // Formatting elements (b, i, font...) left open at once; a browser's parser reopens them in
    // every block, so their start tags beyond this are left out.
    std::size_t nMaxOpenFormatting = 512;
    // Forms open inside one another at once (an end tag can leave a form open while the parser
    // forgets it, and the next form then opens inside). Every element counts as an element of
    // each form around it, so a page's form elements grow with this; a form start tag beyond it
    // is left out.
    std::size_t nMaxNestedForms = 16;
};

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
// docs/hostile-pages.md names the known gaps).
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
LimitedMarkup LimitMarkup(std::string strHtml, const MarkupLimits& limits);

} // namespace NavmarkBrowser
