// Where the number badges of a page's items go, so that they stay legible where items crowd.
// Badges are placed in item order; each takes the first free place of:
//   1. the top left corner of its item's box;
//   2. further places inside the box: along its top edge to the right, then row by row
//      downwards, one badge apart, as long as the badge stays inside the box;
//   3. just outside the box (and outside a corner badge larger than the box): right of its
//      top right corner, above its top left corner, left of its top left corner, below its
//      bottom left corner;
// and, when none of them is free, the top left corner all the same (it is drawn over the
// earlier ones). Every place is moved inside the page first; a place is free when it overlaps
// no badge placed before it.
#pragma once

#include "browser/chromium/page_marks.h"

#include <vector>

namespace NavmarkChromium {

struct BadgeRequest {
    MarkRect box; // the item's visible box, in page coordinates
    int nWidth = 0;
    int nHeight = 0;
};

// One place per request, in whole pixels, inside the page (where it is at least as large as
// the badge).
std::vector<MarkRect> PlaceBadges(const std::vector<BadgeRequest>& vecRequests, int nPageWidth,
                                  int nPageHeight);

} // namespace NavmarkChromium
