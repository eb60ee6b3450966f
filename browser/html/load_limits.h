// The bounds the loader keeps a page within, like a browser's, so that no page can make it take
// unbounded time or memory. Each can be changed; the defaults follow what browsers do.
#pragma once

#include <cstddef>

namespace NavmarkBrowser {

struct LoadLimits {
    // Documents a page may hold, the top document included; the frames beyond show nothing (a
    // browser stops creating frames at about a thousand per page).
    std::size_t nMaxDocuments = 1000;
    // How deep frames may nest (the top document is depth 0); deeper frames show nothing.
    std::size_t nMaxFrameDepth = 100;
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
    // Bytes a file may hold; a larger file is not read.
    std::size_t nMaxFileBytes = 16u << 20;
    // Bytes all the documents of a page may hold together; the frames beyond show nothing.
    std::size_t nMaxPageBytes = 64u << 20;
};

} // namespace NavmarkBrowser
