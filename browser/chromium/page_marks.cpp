/*
 * Finds where the wanted items lie on the page and returns a PNG of the page with numbered badges
 * over them. DrawPageMarks groups the targets by document, has them measured while the window
 * grows, clips the boxes to what the frames show and has the badges placed. It takes the capture
 * while the window still has its measured size. Compose then draws picture and badges in a blank
 * tab and captures that tab, so no badge goes into the page itself. Targets that cannot be shown
 * are returned with a reason.
 */
#include "browser/chromium/page_marks.h"

#include "browser/chromium/badge_placement.h"
#include "browser/chromium/blank_tab.h"
#include "browser/chromium/chromium_error.h"
#include "browser/chromium/page_geometry.h"
#include "browser/chromium/page_session.h"
#include "browser/text/base64.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace NavmarkChromium {

namespace {

// Shows the capture in the blank tab at its size in CSS pixels and draws the badges over it.
constexpr std::string_view kCompose = R"js((async (png, w, h, badges, colour, bh) => {
document.documentElement.style.cssText = 'margin:0;padding:0;overflow:hidden;background:#fff';
document.body.style.cssText = `margin:0;padding:0;position:relative;width:${w}px;height:${h}px`;
const img = new Image();
img.src = 'data:image/png;base64,' + png;
await img.decode();
img.style.cssText = `position:absolute;left:0;top:0;width:${w}px;height:${h}px`;
document.body.append(img);
for (const [n, x, y, bw] of badges) {
  const b = document.createElement('div');
  b.textContent = String(n);
  b.style.cssText = `position:absolute;left:${x}px;top:${y}px;width:${bw}px;height:${bh}px;` +
    `background:${colour};color:#fff;font:bold 11px/${bh}px monospace;text-align:center;` +
    'white-space:nowrap;overflow:hidden;letter-spacing:0';
  document.body.append(b);
}
return 'true';
}))js";

// Writes # and six hex digits, from the highest four of 24 bits down to the lowest: 0x0a1b2c would
// give "#0a1b2c". Higher bits are left out.
std::string ColourText() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string str = "#";
    for (int nShift = 20; nShift >= 0; nShift -= 4) {
        str += kHex[(kBadgeColour >> nShift) & 0xF];
    }
    return str;
}

std::string DecodeBase64(const std::string& strText) {
    std::optional<std::string> optBytes = NavmarkBrowser::DecodeBase64(strText);
    if (!optBytes) {
        throw ChromiumError("the browser's capture is not base64");
    }
    return std::move(*optBytes);
}

// The clip starts at the page's corner and may reach past the window, which captureBeyondViewport
// allows. Page and composed tab are captured with the same clip, so badge coordinates hold for
// both.
nlohmann::json CaptureParams(int nWidth, int nHeight) {
    return {{"format", "png"},
            {"captureBeyondViewport", true},
            {"fromSurface", true},
            {"clip", {{"x", 0}, {"y", 0}, {"width", nWidth}, {"height", nHeight}, {"scale", 1}}}};
}

std::string CaptureData(const nlohmann::json& result) {
    const auto it = result.find("data");
    if (it == result.end() || !it->is_string()) {
        throw ChromiumError("the browser gave no capture");
    }
    return it->get<std::string>();
}

std::string Compose(PageSession& session, const std::string& strCapture, int nWidth, int nHeight,
                    const nlohmann::json& badges) {
    BlankTab tab(session.Connection(), session.Timeout());
    std::string strExpression(kCompose);
    // The arguments must stand in the order of kCompose's parameters. dump adds the quotes and
    // escapes that make the strings literals in the script.
    strExpression += "(" + nlohmann::json(strCapture).dump() + ", " + std::to_string(nWidth) +
                     ", " + std::to_string(nHeight) + ", " + badges.dump() + ", " +
                     nlohmann::json(ColourText()).dump() + ", " + std::to_string(kBadgeHeight) +
                     ")";
    // awaitPromise holds the answer back until the async function has decoded the picture and
    // added the badges; without it the capture could come too early. A rejected promise shows as
    // exceptionDetails.
    const nlohmann::json result =
        tab.Call("Runtime.evaluate",
                 {{"expression", strExpression}, {"awaitPromise", true}, {"returnByValue", true}});
    if (result.contains("exceptionDetails")) {
        throw ChromiumError("the badges could not be drawn over the capture");
    }
    return CaptureData(tab.Call("Page.captureScreenshot", CaptureParams(nWidth, nHeight)));
}

} // namespace

// Four pixels, seven for each digit and seven for a minus sign: 7 gives 11, 42 gives 18 and -42
// gives 25. Negative numbers are divided as they are, so the smallest int needs no negation.
int BadgeWidth(int nItem) {
    int nDigits = 1;
    for (int n = nItem; n >= 10 || n <= -10; n /= 10) {
        ++nDigits;
    }
    return 4 + 7 * nDigits + (nItem < 0 ? 7 : 0);
}

PageMarks DrawPageMarks(PageSession& session, const std::vector<MarkTarget>& vecTargets) {
    if (session.TopWorld() == 0) {
        throw ChromiumError("no page is open");
    }
    const std::size_t nDocuments = session.Documents().size();
    std::vector<nlohmann::json> vecWanted(nDocuments, nlohmann::json::array());
    // The main loop below counts through these lists in the same order, so both loops must leave
    // out the same targets with a document out of range.
    for (const MarkTarget& target : vecTargets) {
        if (target.nDoc >= 0 && static_cast<std::size_t>(target.nDoc) < nDocuments) {
            vecWanted[static_cast<std::size_t>(target.nDoc)].push_back(
                {static_cast<int>(target.collection), target.nMain, target.nSub});
        }
    }

    // Must live until the capture below: its end gives the window its old size back, while the
    // measured boxes hold for the grown one.
    GrownWindow window(session);
    PageSize size = MeasurePage(session);
    std::vector<DocumentGeometry> vecGeometry = MeasureDocuments(session, vecWanted, size);
    // Growing changes the layout, so size and boxes are measured again before the next round
    // decides whether to grow further.
    for (int nRound = 0; nRound < kGrowRounds && window.Grow(vecGeometry, size); ++nRound) {
        size = MeasurePage(session);
        vecGeometry = MeasureDocuments(session, vecWanted, size);
    }

    PageMarks marks;
    marks.nWidth = size.nWidth;
    marks.nHeight = size.nHeight;
    // The targets of each document come back in the order they were asked for.
    std::vector<std::size_t> vecNext(nDocuments, 0);
    std::vector<BadgeRequest> vecRequests;
    for (const MarkTarget& target : vecTargets) {
        if (target.nDoc < 0 || static_cast<std::size_t>(target.nDoc) >= nDocuments) {
            marks.vecUnmarked.push_back({target.nItem, "document not found"});
            continue;
        }
        const auto nDoc = static_cast<std::size_t>(target.nDoc);
        const DocumentGeometry& geometry = vecGeometry[nDoc];
        // Counted before the tests that may leave the loop, to keep step with vecWanted: for
        // targets in documents 0, 1 and 0, the third reads item 1 of document 0.
        const std::size_t nPosition = vecNext[nDoc]++;
        if (!geometry.bPlaced) {
            marks.vecUnmarked.push_back({target.nItem, geometry.strReason});
            continue;
        }
        const nlohmann::json measured =
            nPosition < geometry.items.size() ? geometry.items[nPosition] : nlohmann::json();
        if (measured.is_string() && measured == "hidden") {
            marks.vecUnmarked.push_back({target.nItem, "hidden"});
            continue;
        }
        // The text "gone" and the null for a missing answer are no rectangles, so both end here.
        const auto optBox = PageRectOf(measured);
        if (!optBox) {
            marks.vecUnmarked.push_back({target.nItem, "gone"});
            continue;
        }
        const PageRect inPage = optBox->Moved(geometry.dx, geometry.dy);
        const PageRect& clip = geometry.clip;
        // A box of zero size still has its place, where the badge goes when its frames show it.
        const bool bZero = !(inPage.right > inPage.left && inPage.bottom > inPage.top);
        // Intersecting would leave nothing of a zero box, so its corner is tested instead, with
        // the clip's right and bottom edges outside: for a clip from 0 to 800, left 799 is shown
        // and 800 is not.
        const PageRect visible = bZero ? inPage : inPage.Intersect(clip);
        const bool bShown = bZero ? inPage.left >= clip.left && inPage.left < clip.right &&
                                        inPage.top >= clip.top && inPage.top < clip.bottom
                                  : !visible.IsEmpty();
        if (!bShown) {
            // Given as the reason only when the page was cut in that direction and the box begins
            // at or past the cut.
            const bool bBeyond = (size.bCutWidth && inPage.left >= marks.nWidth) ||
                                 (size.bCutHeight && inPage.top >= marks.nHeight);
            marks.vecUnmarked.push_back({target.nItem, bBeyond ? "beyond the captured area"
                                                               : "outside every frame's view"});
            continue;
        }
        if (bZero) {
            // No continue here: the item is listed with this reason and still gets its badge.
            marks.vecUnmarked.push_back({target.nItem, "zero size"});
        }
        MarkBadge badge;
        badge.nItem = target.nItem;
        badge.box = {visible.left, visible.top, std::max(0.0, visible.right - visible.left),
                     std::max(0.0, visible.bottom - visible.top)};
        marks.vecBadges.push_back(badge);
        // Filled in step with vecBadges, so that place i below belongs to badge i.
        vecRequests.push_back({badge.box, BadgeWidth(target.nItem), kBadgeHeight});
    }

    const std::vector<MarkRect> vecPlaces = PlaceBadges(vecRequests, marks.nWidth, marks.nHeight);
    nlohmann::json badges = nlohmann::json::array();
    for (std::size_t i = 0; i < vecPlaces.size(); ++i) {
        marks.vecBadges[i].badge = vecPlaces[i];
        // Number, x, y and width, in the order in which kCompose takes an entry apart.
        badges.push_back({marks.vecBadges[i].nItem, vecPlaces[i].x, vecPlaces[i].y,
                          static_cast<int>(vecPlaces[i].width)});
    }

    const std::string strCapture = CaptureData(
        session.Command("Page.captureScreenshot", CaptureParams(marks.nWidth, marks.nHeight)));
    marks.strPng = DecodeBase64(Compose(session, strCapture, marks.nWidth, marks.nHeight, badges));
    return marks;
}

} // namespace NavmarkChromium
