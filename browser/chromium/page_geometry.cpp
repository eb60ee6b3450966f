/*
 * Measures the scanned documents by running read-only scripts in their worlds and turns
 * frame-relative boxes into page coordinates. Documents are handled in record order, because a
 * child needs its parent's offset, clip and frame boxes. Each geometry keeps the index of its
 * document record, and one that cannot be placed keeps a reason instead. The window may be
 * enlarged between measurements, which makes earlier geometry stale, and the enlargement is undone
 * when its owner is destroyed.
 */
#include "browser/chromium/page_geometry.h"

#include "browser/chromium/page_marks.h"

#include <algorithm>
#include <cmath>

namespace NavmarkChromium {

namespace {

// The document that the frame positions lead to from the world's own document, or null.
constexpr std::string_view kFindDocument = R"js(const find = (path) => {
let doc = document;
for (const i of path) {
  const f = doc.querySelectorAll('frame, iframe')[i];
  let d = null;
  try { d = f ? f.contentDocument : null; } catch (e) { d = null; }
  if (!d) return null;
  doc = d;
}
return doc;
};
)js";

// Finds the document along the frame path from the world's own document and gives, for each
// wanted item, its first layout box in the document's viewport coordinates (of zero size where
// the browser lays the item out without one; or why it has none), the content boxes of the
// document's frames (null: not rendered; a fifth entry 1 for a frameset's frame), its scroll
// offset and how far its content overflows its view. Reads only; yields JSON text, or null
// when the document is gone.
constexpr std::string_view kMeasure = R"js(const doc = find(path);
if (!doc) return JSON.stringify(null);
const win = doc.defaultView;
if (!win) return JSON.stringify(null);
const applets = doc.querySelectorAll('applet, object');
const alls = new Map();
const pick = ([c, m, s]) => {
  switch (c) {
    case 0: return doc.links[m];
    case 1: {
      const form = doc.forms[m];
      if (!form) return null;
      if (!alls.has(m)) alls.set(m, form.getElementsByTagName('*'));
      return alls.get(m)[s];
    }
    case 2: return doc.embeds[m];
    case 3: return applets[m];
    default: return doc.forms[m];
  }
};
const shown = (el) => el.checkVisibility({ visibilityProperty: true });
const box = (el) => {
  if (!el || !el.isConnected) return 'gone';
  if (!shown(el)) return 'hidden';
  const r = Array.from(el.getClientRects()).find((q) => q.width > 0 && q.height > 0) ??
    el.getBoundingClientRect();
  return [r.left, r.top, r.width, r.height];
};
const content = (f) => {
  if (!shown(f)) return null;
  const r = f.getBoundingClientRect();
  const s = win.getComputedStyle(f);
  const pl = parseFloat(s.paddingLeft) || 0, pt = parseFloat(s.paddingTop) || 0;
  const pr = parseFloat(s.paddingRight) || 0, pb = parseFloat(s.paddingBottom) || 0;
  return [r.left + f.clientLeft + pl, r.top + f.clientTop + pt,
    Math.max(0, f.clientWidth - pl - pr), Math.max(0, f.clientHeight - pt - pb),
    f.localName === 'frame' ? 1 : 0];
};
const se = doc.scrollingElement ?? doc.documentElement;
return JSON.stringify({
  sx: win.scrollX, sy: win.scrollY,
  ov: se ? [se.scrollWidth - se.clientWidth, se.scrollHeight - se.clientHeight] : [0, 0],
  items: wanted.map((w) => { try { return box(pick(w)); } catch (e) { return 'gone'; } }),
  frames: Array.from(doc.querySelectorAll('frame, iframe'), content),
});
)js";

// Scrolls the document back to where it was.
constexpr std::string_view kScrollBack = R"js(const doc = find(path);
if (doc && doc.defaultView) doc.defaultView.scrollTo(x, y);
return JSON.stringify(true);
)js";

// An expression that runs the body with the named arguments bound, in the world of a
// document whose frame path is the first argument.
std::string WithDocument(std::string_view strParameters, std::string_view strBody,
                         const std::string& strArguments) {
    // Gives "((path, wanted) => { find; body })(arguments)". The arguments are pasted in as source
    // text, so callers pass JSON dumps, and one parameter must be called path because the bodies
    // call find(path).
    std::string str = "((";
    str += strParameters;
    str += ") => {\n";
    str += kFindDocument;
    str += strBody;
    str += "})(" + strArguments + ")";
    return str;
}

// Rounds a length up and keeps it between 1 and kMaxCaptureSide: 1200.25 gives 1201, 0 gives 1,
// and 20000 gives 16384 with bCut set.
int Side(double d, bool& bCut) {
    d = std::ceil(d);
    // The comparison is negated so that NaN also counts as cut and does not reach the conversion
    // to int, where it would be undefined.
    bCut = !(d <= kMaxCaptureSide);
    return bCut ? kMaxCaptureSide : std::max(1, static_cast<int>(d));
}

} // namespace

// Entries after the fourth are ignored, since a frame's content box carries a fifth one. Null and
// the texts "hidden" and "gone" give none, as do negative sizes, but zero sizes pass. [10, 20, 30,
// 40] becomes the edges 10, 20, 40, 60.
std::optional<PageRect> PageRectOf(const nlohmann::json& json) {
    if (!json.is_array() || json.size() < 4) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (!json[i].is_number() || !std::isfinite(json[i].get<double>()) ||
            (i >= 2 && json[i].get<double>() < 0)) {
            return std::nullopt;
        }
    }
    const double x = json[0].get<double>();
    const double y = json[1].get<double>();
    return PageRect{x, y, x + json[2].get<double>(), y + json[3].get<double>()};
}

// Sizes that the reply lacks are read as 0 and come out as 1, so the divisions and captures that
// follow have a positive width and height.
PageSize MeasurePage(PageSession& session) {
    const nlohmann::json metrics =
        session.Command("Page.getLayoutMetrics", nlohmann::json::object());
    const nlohmann::json content = metrics.value("cssContentSize", nlohmann::json::object());
    const nlohmann::json view = metrics.value("cssLayoutViewport", nlohmann::json::object());
    PageSize size;
    size.nWidth = Side(content.value("width", 0.0), size.bCutWidth);
    size.nHeight = Side(content.value("height", 0.0), size.bCutHeight);
    // Only the height gives way to the pixel limit. A page of 8192 by 10000 has 81,920,000 pixels,
    // over the 67,108,864 allowed, so its height becomes 67,108,864 / 8192 = 8192. As the width is
    // at most 16384, at least 4096 rows remain.
    if (static_cast<long long>(size.nWidth) * size.nHeight > kMaxCapturePixels) {
        size.nHeight = static_cast<int>(kMaxCapturePixels / size.nWidth);
        size.bCutHeight = true;
    }
    // The window's size is bounded in the same way, but whether it was cut is not reported.
    bool bCut = false;
    size.nViewWidth = Side(view.value("clientWidth", 0.0), bCut);
    size.nViewHeight = Side(view.value("clientHeight", 0.0), bCut);
    return size;
}

// vecWanted needs an entry, if only an empty array, for every document of the session. A document
// skipped on the way keeps bPlaced false, and its strReason is what the caller reports for its
// items.
std::vector<DocumentGeometry> MeasureDocuments(PageSession& session,
                                               const std::vector<nlohmann::json>& vecWanted,
                                               const PageSize& size) {
    const auto& vecDocuments = session.Documents();
    std::vector<DocumentGeometry> vecGeometry(vecDocuments.size());
    for (std::size_t i = 0; i < vecDocuments.size(); ++i) {
        const DocumentRecord& record = vecDocuments[i];
        DocumentGeometry& geometry = vecGeometry[i];
        // Such a record has no world to run the script in, so the default reason "document not
        // found" stands.
        if (record.strAddress.empty() || record.nWorld == 0) {
            continue;
        }
        const bool bTop = record.nParent < 0;
        nlohmann::json frame;
        if (!bTop) {
            const auto nParent = static_cast<std::size_t>(record.nParent);
            // The parent has to come earlier in the record, or its geometry is not filled in yet.
            // An unplaced parent passes its reason on, so everything nested in a hidden frame is
            // reported as hidden too.
            if (nParent >= i || !vecGeometry[nParent].bPlaced) {
                geometry.strReason = nParent < i ? vecGeometry[nParent].strReason : "hidden";
                continue;
            }
            const nlohmann::json& frames = vecGeometry[nParent].frames;
            // A frame number outside the parent's measured list leaves frame null, which
            // PageRectOf turns down below, so the document ends up hidden.
            if (record.nFrame >= 0 && static_cast<std::size_t>(record.nFrame) < frames.size()) {
                frame = frames[static_cast<std::size_t>(record.nFrame)];
            }
        }
        // The script starts at the world's own document and follows the frame path from there, so
        // the world and the path must come from the same record.
        const nlohmann::json measured = session.Evaluate(
            record.nWorld,
            WithDocument("path, wanted", kMeasure,
                         nlohmann::json(record.vecFramePath).dump() + ", " + vecWanted[i].dump()));
        // The script yields null when the frame path no longer leads to a document.
        if (!measured.is_object()) {
            continue;
        }
        // Stored before the frame's box is checked, so that a document whose own frame is not
        // rendered still has its scroll offset on record for GrownWindow.
        geometry.dScrollX = measured.value("sx", 0.0);
        geometry.dScrollY = measured.value("sy", 0.0);
        const nlohmann::json overflow = measured.value("ov", nlohmann::json::array());
        if (overflow.is_array() && overflow.size() == 2 && overflow[0].is_number() &&
            overflow[1].is_number()) {
            geometry.dOverflowX = overflow[0].get<double>();
            geometry.dOverflowY = overflow[1].get<double>();
        }
        if (bTop) {
            // Client boxes are relative to the view, so the scroll offset leads back to the page:
            // with the page scrolled down by 300, an item at 50 in the view lies at 350.
            geometry.dx = geometry.dScrollX;
            geometry.dy = geometry.dScrollY;
            geometry.clip = {0, 0, static_cast<double>(size.nWidth),
                             static_cast<double>(size.nHeight)};
        } else {
            const DocumentGeometry& parent = vecGeometry[static_cast<std::size_t>(record.nParent)];
            const auto optFrame = PageRectOf(frame);
            if (!optFrame) {
                geometry.strReason = "hidden";
                continue;
            }
            // The frame's box is in the parent's view, so the parent's offset moves it into the
            // page. With the parent's dy at 300 and the frame at 50, the child's dy is 350, and an
            // item at 10 inside it lies at 360. The child's own scroll offset is not added,
            // because its client boxes already reflect it.
            const PageRect frameInPage = optFrame->Moved(parent.dx, parent.dy);
            geometry.dx = frameInPage.left;
            geometry.dy = frameInPage.top;
            // Each level narrows the clip further. It may become empty, and the document is still
            // placed: its items are then outside the view rather than hidden.
            geometry.clip = parent.clip.Intersect(frameInPage);
            geometry.bInFrameset = frame.size() > 4 && frame[4] == 1;
        }
        // Set only once the offset and clip are known, since children take both from any parent
        // marked as placed.
        geometry.bPlaced = true;
        geometry.frames = measured.value("frames", nlohmann::json::array());
        geometry.items = measured.value("items", nlohmann::json::array());
    }
    return vecGeometry;
}

// Does nothing unless Grow changed the window and the session is still open. Exceptions stop here,
// because one leaving a destructor would end the program.
GrownWindow::~GrownWindow() {
    if (!m_bGrown || !m_session.IsOpen()) {
        return;
    }
    try {
        // The window shrinks back before the scroll offsets are restored. A document of 1000
        // pixels that was scrolled by 600 in a view of 400 has nothing to scroll in a view of
        // 1000, so the browser would clamp the old offset to 0.
        m_session.Command("Emulation.clearDeviceMetricsOverride", nlohmann::json::object());
        const auto& vecDocuments = m_session.Documents();
        for (std::size_t i = 0; i < m_vecScroll.size() && i < vecDocuments.size(); ++i) {
            const auto& [dx, dy] = m_vecScroll[i];
            if (dx != 0 || dy != 0) {
                m_session.Post(vecDocuments[i].nWorld,
                               WithDocument("path, x, y", kScrollBack,
                                            nlohmann::json(vecDocuments[i].vecFramePath).dump() +
                                                ", " + nlohmann::json(dx).dump() + ", " +
                                                nlohmann::json(dy).dump()));
            }
        }
        m_session.Flush();
    } catch (const std::exception&) {
        // The browser is gone, and the page with it.
    }
}

bool GrownWindow::Grow(const std::vector<DocumentGeometry>& vecGeometry, const PageSize& size) {
    // Offsets are saved only before the first growth. Later rounds measure in a larger window,
    // where the browser may already have reduced them.
    if (!m_bGrown) {
        for (const DocumentGeometry& geometry : vecGeometry) {
            m_vecScroll.emplace_back(geometry.dScrollX, geometry.dScrollY);
        }
    }
    // Takes the largest lack, not the sum, and only from placed documents in frameset frames. A
    // frame may receive just a share of the added height: one lacking 500 that gets half of it
    // still lacks 250, which is why the caller measures again and repeats.
    double dNeedX = 0;
    double dNeedY = 0;
    for (const DocumentGeometry& geometry : vecGeometry) {
        if (geometry.bPlaced && geometry.bInFrameset) {
            dNeedX = std::max(dNeedX, geometry.dOverflowX);
            dNeedY = std::max(dNeedY, geometry.dOverflowY);
        }
    }
    const int nWidth =
        std::min(kMaxCaptureSide, size.nViewWidth + static_cast<int>(std::ceil(dNeedX)));
    const int nHeight =
        std::min(kMaxCaptureSide, size.nViewHeight + static_cast<int>(std::ceil(dNeedY)));
    // Both sides are at least the current view's, so this means that nothing is lacking or that
    // the window is already at kMaxCaptureSide where more is needed.
    if (nWidth <= size.nViewWidth && nHeight <= size.nViewHeight) {
        return false;
    }
    // Set before the command, so that the destructor clears the override even if the command
    // throws.
    m_bGrown = true;
    m_session.Command(
        "Emulation.setDeviceMetricsOverride",
        {{"width", nWidth}, {"height", nHeight}, {"deviceScaleFactor", 0}, {"mobile", false}});
    return true;
}

} // namespace NavmarkChromium
