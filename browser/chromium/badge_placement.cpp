/*
 * Places badges greedily. For each request PlaceBadges lists candidate places in order of
 * preference, takes the first that PlacedBadges reports free, and records it before turning to the
 * next request, so the result depends on request order and a placed badge does not move again.
 * PlacedBadges files places under the grid cells they cover, which limits a test to badges sharing
 * a cell with the candidate.
 */
#include "browser/chromium/badge_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace NavmarkChromium {

namespace {

// In pixels. A badge of up to 64 pixels a side touches at most two cells in each direction.
constexpr int kCellSize = 64;
// A cell that holds this many badges counts as full: a place touching it is not free. This
// keeps each test bounded where thousands of items share one spot.
constexpr std::size_t kMaxBadgesPerCell = 64;
// Places tried inside one box at most, besides its corner.
constexpr int kMaxInsidePlaces = 32;

// Covers the pixels x to x + w - 1 and y to y + h - 1.
struct Place {
    int x;
    int y;
    int w;
    int h;
};

// Strict comparisons let badges touch: one at x 0, 20 wide, does not overlap one at x 20.
bool Overlap(const Place& a, const Place& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The badges placed so far, by the cells of a grid that they cover.
class PlacedBadges {
public:
    bool IsFree(const Place& place) const {
        // ForCells cannot be stopped early, so once this is false the remaining cells return at
        // once.
        bool bFree = true;
        ForCells(place, [&](std::int64_t nCell) {
            const auto it = m_mapCells.find(nCell);
            if (it == m_mapCells.end() || !bFree) {
                return;
            }
            if (it->second.size() >= kMaxBadgesPerCell) {
                bFree = false;
                return;
            }
            for (const std::size_t i : it->second) {
                if (Overlap(place, m_vecPlaces[i])) {
                    bFree = false;
                    return;
                }
            }
        });
        return bFree;
    }

    void Add(const Place& place) {
        // Cells hold indexes, which stay valid when the vector grows and moves its elements.
        const std::size_t nIndex = m_vecPlaces.size();
        m_vecPlaces.push_back(place);
        ForCells(place, [&](std::int64_t nCell) { m_mapCells[nCell].push_back(nIndex); });
    }

private:
    template <typename Fn>
    static void ForCells(const Place& place, Fn&& fn) {
        // A badge at x 50, 20 wide, ends at pixel 69 and so covers columns 0 and 1. A size of 0
        // counts as 1.
        const int nLeft = place.x / kCellSize;
        const int nRight = (place.x + std::max(place.w, 1) - 1) / kCellSize;
        const int nTop = place.y / kCellSize;
        const int nBottom = (place.y + std::max(place.h, 1) - 1) / kCellSize;
        for (int cy = nTop; cy <= nBottom; ++cy) {
            for (int cx = nLeft; cx <= nRight; ++cx) {
                // Row in the upper 32 bits, column in the lower; the unsigned cast keeps a
                // negative column from spilling into the row.
                fn((static_cast<std::int64_t>(cy) << 32) | static_cast<std::uint32_t>(cx));
            }
        }
    }

    std::vector<Place> m_vecPlaces;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_mapCells;
};

int Clamp(int n, int nSize, int nPage) {
    // With a page of 100 and a badge of 20, 95 becomes 80. The outer max wins when the badge is
    // larger than the page, giving 0.
    return std::max(0, std::min(n, nPage - nSize));
}

} // namespace

std::vector<MarkRect> PlaceBadges(const std::vector<BadgeRequest>& vecRequests, int nPageWidth,
                                  int nPageHeight) {
    std::vector<MarkRect> vecPlaced;
    vecPlaced.reserve(vecRequests.size());
    PlacedBadges placed;
    for (const BadgeRequest& request : vecRequests) {
        const int w = request.nWidth;
        const int h = request.nHeight;
        // floor, unlike a cast, also rounds negative positions down: -0.5 becomes -1.
        const int nLeft = static_cast<int>(std::floor(request.box.x));
        const int nTop = static_cast<int>(std::floor(request.box.y));
        const int nRight = static_cast<int>(std::floor(request.box.x + request.box.width));
        const int nBottom = static_cast<int>(std::floor(request.box.y + request.box.height));
        const auto inPage = [&](int x, int y) {
            return Place{Clamp(x, w, nPageWidth), Clamp(y, h, nPageHeight), w, h};
        };
        std::vector<Place> vecCandidates{inPage(nLeft, nTop)};
        int nInside = 0;
        // A 100 by 40 box with a 30 by 20 badge gives columns 0, 30, 60 and rows 0, 20: five
        // places besides the corner. The badge size is the step, so it must be above 0.
        for (int y = nTop; y + h <= nBottom && nInside < kMaxInsidePlaces; y += h) {
            for (int x = nLeft; x + w <= nRight && nInside < kMaxInsidePlaces; x += w) {
                if (x != nLeft || y != nTop) {
                    vecCandidates.push_back(inPage(x, y));
                    ++nInside;
                }
            }
        }
        // Beside the box, and beside a corner badge that is larger than the box.
        vecCandidates.push_back(inPage(std::max(nRight, nLeft + w), nTop));
        // Clamping can push this back onto the corner place: for a box at y 0, -20 becomes 0.
        vecCandidates.push_back(inPage(nLeft, nTop - h));
        vecCandidates.push_back(inPage(nLeft - w, nTop));
        vecCandidates.push_back(inPage(nLeft, std::max(nBottom, nTop + h)));
        Place chosen = vecCandidates.front();
        for (const Place& candidate : vecCandidates) {
            if (placed.IsFree(candidate)) {
                chosen = candidate;
                break;
            }
        }
        // Recorded even when it overlaps, so that later badges avoid it too.
        placed.Add(chosen);
        vecPlaced.push_back({static_cast<double>(chosen.x), static_cast<double>(chosen.y),
                             static_cast<double>(w), static_cast<double>(h)});
    }
    return vecPlaced;
}

} // namespace NavmarkChromium
