// A picture of the whole page with every scanned item's number drawn at its place. The page
// itself is left alone: its boxes are measured from the isolated worlds the scan read it in,
// the page is captured as the browser renders it, and the badges are drawn over that capture
// in a blank tab of their own, which the browser captures again. No script of the page sees a
// badge, and its document is the same before and after.
//
//   const NavmarkChromium::PageMarks marks = browser.Marks(vecTargets); // after a scan
//   // marks.strPng: the PNG file's bytes; marks.vecBadges, marks.vecUnmarked: where each went
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NavmarkChromium {

class PageSession;
enum class Collection; // page_geometry.h

// One item of the last scan: its number and where the scan found it (the collection its kind
// comes from, document, main and sub index, as the item list gives them).
struct MarkTarget {
    int nItem = 0;
    Collection collection{};
    int nDoc = 0;
    int nMain = 0;
    int nSub = 0;
};

// A rectangle in page coordinates (CSS pixels from the top left corner of the page).
struct MarkRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct MarkBadge {
    int nItem = 0;
    MarkRect box;   // the part of the item's box that its frames show
    MarkRect badge; // where its number is drawn
};

// An item without a badge, and why: "hidden" (not rendered, or in a frame that is not),
// "zero size", "outside every frame's view", "beyond the captured area", "gone" (no longer
// in the page) or "document not found".
struct UnmarkedItem {
    int nItem = 0;
    std::string strReason;
};

struct PageMarks {
    std::string strPng; // the PNG file, as the browser encoded it
    int nWidth = 0;     // the page's size in CSS pixels, as captured
    int nHeight = 0;
    std::vector<MarkBadge> vecBadges;
    std::vector<UnmarkedItem> vecUnmarked;
};

// The badges' look: a filled rectangle of this colour with the number in white.
constexpr std::uint32_t kBadgeColour = 0xE0006E; // 0xRRGGBB
constexpr int kBadgeHeight = 14;
// Captures are bounded: a page larger than this on either side is captured up to it, and one
// of more pixels than kMaxCapturePixels is captured from its top down to that many.
constexpr int kMaxCaptureSide = 16384;
constexpr long long kMaxCapturePixels = 16384LL * 4096LL;

// The width of the badge of a number: its digits and a margin.
int BadgeWidth(int nItem);

// Measures, places and draws the badges of the targets over a capture of the page shown, as
// the session's walk record (the last scan) locates their documents. Throws ChromiumError.
PageMarks DrawPageMarks(PageSession& session, const std::vector<MarkTarget>& vecTargets);

} // namespace NavmarkChromium
