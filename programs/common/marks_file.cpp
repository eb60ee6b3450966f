/*
 * Turns scanned items into targets, has the browser draw their numbers, writes the picture and
 * later gives an account of it in JSON. The output path is checked against the page's own files
 * first, so a refused path costs no drawing and no write. An item's number travels through the
 * targets to the badges and the unmarked entries, and WriteMarksJson uses it to find the item
 * again.
 */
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
    // A kind not named here counts as a form element, so a new kind that belongs to another
    // collection needs its own case.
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
    // The picture need not exist yet: the part of the path that exists is resolved and the rest is
    // kept, which gives a path that can be compared.
    const fs::path pathTarget = fs::weakly_canonical(fs::absolute(pathPng, error), error);
    for (const auto& document : browser.Documents()) {
        // A document whose address yields no file path has no file to overwrite.
        const auto optPath = NavmarkChromium::FilePathOf(document.strAddress);
        if (!optPath) {
            continue;
        }
        std::error_code errorInput;
        // The first test finds the same existing file under another name, such as a hard link. It
        // gives false on an error, as when one of the files does not exist; comparing the resolved
        // paths then still decides, provided the target's path could be resolved.
        if (fs::equivalent(*optPath, pathPng, errorInput) ||
            (!error && fs::weakly_canonical(*optPath, errorInput) == pathTarget)) {
            throw OverwriteError("--marks " + pathPng.string() +
                                 " would overwrite the input file " + optPath->string());
        }
    }
}

void WriteRect(JsonWriter& json, std::string_view strKey, const NavmarkChromium::MarkRect& rect) {
    json.Key(strKey);
    json.BeginObject();
    json.Member("x", rect.x);
    json.Member("y", rect.y);
    json.Member("width", rect.width);
    json.Member("height", rect.height);
    json.EndObject();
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
    // Written before the report is made, so a returned report names a picture whose writing did
    // not throw.
    WriteFileSafely(pathPng, marks.strPng);
    return {pathPng, marks.nWidth, marks.nHeight, std::move(marks.vecBadges),
            std::move(marks.vecUnmarked)};
}

// vecItems must be the list that WriteMarks was given, or the legend's kinds and texts could
// belong to other items.
void WriteMarksJson(JsonWriter& json, const MarksReport& report,
                    const std::vector<ScannedItem>& vecItems) {
    json.BeginObject();
    json.Member("file", report.pathFile.string());
    json.Member("width", report.nWidth);
    json.Member("height", report.nHeight);
    json.Key("badges");
    json.BeginArray();
    for (const auto& badge : report.vecBadges) {
        json.BeginObject();
        json.Member("item", badge.nItem);
        WriteRect(json, "box", badge.box);
        WriteRect(json, "badge", badge.badge);
        json.EndObject();
    }
    json.EndArray();
    json.Key("legend");
    json.BeginArray();
    for (const auto& unmarked : report.vecUnmarked) {
        json.BeginObject();
        json.Member("item", unmarked.nItem);
        // The number serves as a position in the list, so its range is tested before the item
        // there is read, and that item must carry the same number. With 5 items, an entry for item
        // 7 gets only its number and reason.
        if (unmarked.nItem >= 0 && static_cast<std::size_t>(unmarked.nItem) < vecItems.size() &&
            vecItems[static_cast<std::size_t>(unmarked.nItem)].nIndex == unmarked.nItem) {
            const ScannedItem& item = vecItems[static_cast<std::size_t>(unmarked.nItem)];
            json.Member("kind", NavmarkIEHelper::LinkKindName(item.kind));
            json.Member("text", item.strText);
        }
        json.Member("reason", unmarked.strReason);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

} // namespace NavmarkCli
