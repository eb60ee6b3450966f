// Where the documents of a scanned page lie on the page: each document found again in the
// world the scan read it in, its frames' boxes, its scroll offset, and the boxes of the items
// asked for, combined into page coordinates; and a window grown for a frameset's frames.
#pragma once

#include "browser/chromium/page_session.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace NavmarkChromium {

// Which collection of its document an item comes from (the numbers are the measuring
// script's).
enum class Collection { Links = 0, FormElements = 1, Embeds = 2, Applets = 3, Forms = 4 };

// A frameset's frames grow at most this many times to fit their documents.
constexpr int kGrowRounds = 4;

// A rectangle by its edges.
struct PageRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool IsEmpty() const { return !(right > left && bottom > top); }
    PageRect Intersect(const PageRect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    PageRect Moved(double dx, double dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
};

// The rectangle of a JSON array [x, y, width, height], none when it is not one.
std::optional<PageRect> PageRectOf(const nlohmann::json& json);

// Where a document's viewport coordinates lie in the page, and the part of the page that its
// frames show of it. Unplaced: the document is not shown (why in strReason).
struct DocumentGeometry {
    bool bPlaced = false;
    std::string strReason = "document not found";
    double dx = 0;
    double dy = 0;
    PageRect clip;
    bool bInFrameset = false; // shown by a frameset's frame, which grows with the window
    double dScrollX = 0;
    double dScrollY = 0;
    double dOverflowX = 0;
    double dOverflowY = 0;
    nlohmann::json frames = nlohmann::json::array();
    nlohmann::json items = nlohmann::json::array();
};

// The page's size in CSS pixels as captured, whether it was cut to the largest capture, and
// the window's size.
struct PageSize {
    int nWidth = 1;
    int nHeight = 1;
    bool bCutWidth = false;
    bool bCutHeight = false;
    int nViewWidth = 0;
    int nViewHeight = 0;
};

PageSize MeasurePage(PageSession& session);

// Places every document of the session's walk record in the page, parents before their frames,
// with the boxes of its wanted items: for document i, vecWanted[i] holds [collection, main
// index, sub index] of each, and its geometry's items answer them in order, each an array
// [x, y, width, height] in the document's viewport coordinates, "hidden" or "gone".
std::vector<DocumentGeometry> MeasureDocuments(PageSession& session,
                                               const std::vector<nlohmann::json>& vecWanted,
                                               const PageSize& size);

// While it lives, the window is as large as the page needs: a frameset's frames grow until
// their documents fit, as far as the capture goes. Afterwards the window and the frames'
// scroll offsets are as they were.
class GrownWindow {
public:
    explicit GrownWindow(PageSession& session) : m_session(session) {}
    GrownWindow(const GrownWindow&) = delete;
    GrownWindow& operator=(const GrownWindow&) = delete;
    ~GrownWindow();

    // Grows the window by what the frameset's frames lack; false when they lack nothing or the
    // window cannot grow further.
    bool Grow(const std::vector<DocumentGeometry>& vecGeometry, const PageSize& size);

private:
    PageSession& m_session;
    bool m_bGrown = false;
    std::vector<std::pair<double, double>> m_vecScroll;
};

} // namespace NavmarkChromium
