// The bounds the loader keeps a page within, like a browser's, so that no page can make it take
// unbounded time or memory. Each can be changed; the defaults follow what browsers do.
#pragma once

#include "browser/markup/markup_limits.h"

#include <cstddef>

namespace NavmarkBrowser {

// The markup bounds of each document (MarkupLimits), and the bounds of the page as a whole.
struct LoadLimits : MarkupLimits {
    // Documents a page may hold, the top document included; the frames beyond show nothing (a
    // browser stops creating frames at about a thousand per page).
    std::size_t nMaxDocuments = 1000;
    // How deep frames may nest (the top document is depth 0); deeper frames show nothing.
    std::size_t nMaxFrameDepth = 100;
    // Bytes a file may hold; a larger file is not read.
    std::size_t nMaxFileBytes = 16u << 20;
    // Bytes all the documents of a page may hold together; the frames beyond show nothing.
    std::size_t nMaxPageBytes = 64u << 20;
    // Memory the loaded page may hold: its documents' sources and models, the files kept for
    // later showings, and the parser's tree while a document is parsed. A document that would
    // take more shows empty, and the frames beyond show nothing.
    std::size_t nMaxMemoryBytes = std::size_t{1} << 30;
};

} // namespace NavmarkBrowser
