// Pages of a given size for the benchmarks: a frameset whose frames, some of them nested, hold
// links, forms with fields and other elements, drop-down lists, embeds and applets.
#pragma once

#include "browser/memory/page.h"

#include <cstdint>
#include <vector>

namespace NavmarkBench {

struct GeneratedPage {
    NavmarkBrowser::Page page;
    std::int64_t nItems = 0; // records that a scan makes
    std::int64_t nSteps = 0; // progress steps that a scan takes
    // Text boxes that start empty: a scan writes a label into each, Restore() empties them.
    std::vector<NavmarkBrowser::ElementNode*> vecEmptyTextBoxes;

    // Puts the page back as it was generated: empties the text boxes that a scan or walk
    // filled and forgets what the browser recorded.
    void Restore();
};

// A page with exactly nItems records, made of repeated blocks of mixed content spread over the
// documents of its frames.
GeneratedPage GeneratePage(std::int64_t nItems);

} // namespace NavmarkBench
