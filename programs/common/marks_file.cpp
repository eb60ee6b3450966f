#include "programs/common/marks_file.h"

#include "browser/chromium/file_address.h"
#include "browser/chromium/page_geometry.h"
#include "facade/link_kind_name.h"
#include "programs/common/safe_file.h"

#include <system_error>

namespace NavmarkCli {

namespace {

namespace fs = std::filesystem;

// The document collection that an item of this kind comes from.
NavmarkChromium::Collection CollectionOf(NavmarkIEHelper::LinkKind kind) {
    using NavmarkChromium::Collection;
    using NavmarkIEHelper::LinkKind;
    switch (kind) {
    case LinkKind::Link:
    case LinkKind::Ref:
        return Collection::Links;
    case LinkKind::Embed:
        return Collection::Embeds;
    case LinkKind::Applet:
        return Collection::Applets;
    case LinkKind::Form:
        return Collection::Forms;
    default:
        return Collection::FormElements;
    }
}

// Refuses to write the picture over a file that the page was read from.
void CheckNotAnInput(const NavmarkChromium::ChromiumBrowser& browser, const fs::path& pathPng) {
    std::error_code error;
    const fs::path pathTarget = fs::weakly_canonical(fs::absolute(pathPng, error), error);
    for (const auto& document : browser.Documents()) {
        const auto optPath = NavmarkChromium::FilePathOf(document.strAddress);
        if (!optPath) {
            continue;
        }
        std::error_code errorInput;
        if (fs::equivalent(*optPath, pathPng, errorInput) ||
            (!error && fs::weakly_canonical(*optPath, errorInput) == pathTarget)) {
            throw OverwriteError("--marks " + pathPng.string() +
                                 " would overwrite the input file " + optPath->string());
        }
    }
}

nlohmann::ordered_json RectJson(const NavmarkChromium::MarkRect& rect) {
    return {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

} // namespace

MarksReport WriteMarks(NavmarkChromium::ChromiumBrowser& browser,
                       const std::vector<ScannedItem>& vecItems, const fs::path& pathPng) {
    CheckNotAnInput(browser, pathPng);
    std::vector<NavmarkChromium::MarkTarget> vecTargets;
    vecTargets.reserve(vecItems.size());
    for (const ScannedItem& item : vecItems) {
        vecTargets.push_back({item.nIndex, CollectionOf(item.kind), item.nDocIndex, item.nMainIndex,
                              item.nSubIndex});
    }
    NavmarkChromium::PageMarks marks = browser.Marks(vecTargets);
    WriteFileSafely(pathPng, marks.strPng);
    return {pathPng, marks.nWidth, marks.nHeight, std::move(marks.vecBadges),
            std::move(marks.vecUnmarked)};
}

nlohmann::ordered_json MarksJson(const MarksReport& report,
                                 const std::vector<ScannedItem>& vecItems) {
    using json = nlohmann::ordered_json;
    json badges = json::array();
    for (const auto& badge : report.vecBadges) {
        badges.push_back({{"item", badge.nItem},
                          {"box", RectJson(badge.box)},
                          {"badge", RectJson(badge.badge)}});
    }
    json legend = json::array();
    for (const auto& unmarked : report.vecUnmarked) {
        json entry = {{"item", unmarked.nItem}};
        if (unmarked.nItem >= 0 && static_cast<std::size_t>(unmarked.nItem) < vecItems.size() &&
            vecItems[static_cast<std::size_t>(unmarked.nItem)].nIndex == unmarked.nItem) {
            const ScannedItem& item = vecItems[static_cast<std::size_t>(unmarked.nItem)];
            entry["kind"] = NavmarkIEHelper::LinkKindName(item.kind);
            entry["text"] = item.strText;
        }
        entry["reason"] = unmarked.strReason;
        legend.push_back(std::move(entry));
    }
    return {{"file", report.pathFile.string()},
            {"width", report.nWidth},
            {"height", report.nHeight},
            {"badges", std::move(badges)},
            {"legend", std::move(legend)}};
}

} // namespace NavmarkCli
