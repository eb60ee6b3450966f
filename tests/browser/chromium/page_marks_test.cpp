// The picture of a page with its items' numbers, against pages of known layout: each badge
// lies inside its item's box and shows in the PNG there, nothing is drawn for items without a
// box, and the page is the same afterwards.
#include "browser/chromium/page_geometry.h"
#include "browser/chromium/page_marks.h"
#include "chromium_test_support.h"
#include "loopback_server.h"
#include "png_picture.h"

#include <algorithm>

namespace NavmarkChromiumTest {

namespace {

using NavmarkChromium::MarkRect;
using NavmarkChromium::PageMarks;

// An item of a test page: where its box is, or why it has none.
struct Expected {
    int nItem;
    MarkRect box;       // in page coordinates; empty when the item has no box
    std::string strWhy; // the legend's reason when it has none
};

// The collection the scan read an item of this kind from.
NavmarkChromium::Collection CollectionOf(LinkKindEnum kind) {
    using NavmarkChromium::Collection;
    switch (kind) {
    case LinkKindEnum::Link:
    case LinkKindEnum::Ref:
        return Collection::Links;
    case LinkKindEnum::Embed:
        return Collection::Embeds;
    case LinkKindEnum::Applet:
        return Collection::Applets;
    default:
        return Collection::FormElements;
    }
}

std::vector<NavmarkChromium::MarkTarget> TargetsOf(const std::vector<ScannedItem>& vecItems) {
    std::vector<NavmarkChromium::MarkTarget> vecTargets;
    for (std::size_t i = 0; i < vecItems.size(); ++i) {
        vecTargets.push_back({static_cast<int>(i), CollectionOf(vecItems[i].kind), vecItems[i].nDoc,
                              vecItems[i].nMain, vecItems[i].nSub});
    }
    return vecTargets;
}

bool Contains(const MarkRect& outer, const MarkRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Every expectation holds in the marks and in their picture, and no badge colour shows
// beyond the badges.
void ExpectMarks(const PageMarks& marks, const std::vector<Expected>& vecExpected) {
    const PngPicture picture(marks.strPng);
    EXPECT_EQ(picture.Width(), marks.nWidth);
    EXPECT_EQ(picture.Height(), marks.nHeight);
    std::vector<MarkRect> vecBadges;
    for (const auto& badge : marks.vecBadges) {
        vecBadges.push_back(badge.badge);
    }
    for (const Expected& expected : vecExpected) {
        SCOPED_TRACE("item " + std::to_string(expected.nItem));
        const auto itBadge = std::find_if(marks.vecBadges.begin(), marks.vecBadges.end(),
                                          [&](const auto& b) { return b.nItem == expected.nItem; });
        const auto itUnmarked =
            std::find_if(marks.vecUnmarked.begin(), marks.vecUnmarked.end(),
                         [&](const auto& u) { return u.nItem == expected.nItem; });
        if (!expected.strWhy.empty()) {
            EXPECT_EQ(itBadge, marks.vecBadges.end()) << "a badge for an item without a box";
            ASSERT_NE(itUnmarked, marks.vecUnmarked.end());
            EXPECT_EQ(itUnmarked->strReason, expected.strWhy);
            continue;
        }
        EXPECT_EQ(itUnmarked, marks.vecUnmarked.end());
        ASSERT_NE(itBadge, marks.vecBadges.end());
        EXPECT_NEAR(itBadge->box.x, expected.box.x, 0.5);
        EXPECT_NEAR(itBadge->box.y, expected.box.y, 0.5);
        EXPECT_NEAR(itBadge->box.width, expected.box.width, 0.5);
        EXPECT_NEAR(itBadge->box.height, expected.box.height, 0.5);
        EXPECT_TRUE(Contains(expected.box, itBadge->badge));
        // The badge is drawn where it is said to be: mostly its colour, around the digits.
        const int nArea = static_cast<int>(itBadge->badge.width * itBadge->badge.height);
        EXPECT_GT(picture.BadgePixels(itBadge->badge), nArea / 2);
        EXPECT_TRUE(picture.IsBadgeColour(static_cast<int>(expected.box.x) + 1,
                                          static_cast<int>(expected.box.y) + 1));
    }
    EXPECT_EQ(marks.vecBadges.size() + marks.vecUnmarked.size(), vecExpected.size());
    EXPECT_EQ(picture.BadgePixelsOutside(vecBadges), 0) << "badge colour beyond the badges";
}

std::filesystem::path MarksPages() {
    return PagesFolder() / "marks";
}

class PageMarksTest : public ChromiumTest {};

// Fixed boxes, a page taller than the window, a form in a table, and an inline frame of its
// own world scrolled by the fragment of its address (its content starts at 25, 305).
TEST_F(PageMarksTest, BadgesLieInTheBoxesOfAFixedPage) {
    const auto vecItems = OpenAndScan((MarksPages() / "fixed.html").string());
    ASSERT_EQ(vecItems.size(), 10u);
    const std::string strBefore = Browser().Evaluate("document.documentElement.outerHTML");
    Browser().Evaluate("window.mutations = 0"); // the parser's own changes counted too
    const PageMarks marks = Browser().Marks(TargetsOf(vecItems));
    ExpectMarks(marks, {
                           {0, {20, 20, 120, 30}, ""},
                           {1, {}, "hidden"},
                           {2, {}, "hidden"},
                           {3, {20, 1400, 120, 30}, ""},
                           {4, {}, "outside every frame's view"},
                           {5, {300, 40, 150, 24}, ""},
                           {6, {450, 40, 60, 24}, ""},
                           {7, {}, "outside every frame's view"},
                           {8, {35, 355, 100, 30}, ""},
                           {9, {}, "outside every frame's view"},
                       });
    EXPECT_GE(marks.nHeight, 1600);
    EXPECT_EQ(Browser().Evaluate("document.documentElement.outerHTML"), strBefore);
    EXPECT_EQ(Browser().Evaluate("window.mutations"), 0);
}

// A frameset whose second frame is longer than the window: the window grows for the picture
// until the frame shows all of it, and afterwards the frame is scrolled where it was.
TEST_F(PageMarksTest, FramesetFramesSitSideBySideAndGrowToTheirDocuments) {
    PageMap mapPages;
    for (const char* pszName : {"frameset.html", "left.html", "right.html"}) {
        mapPages["/" + std::string(pszName)] = FileBytes(MarksPages() / pszName);
    }
    LoopbackServer server(mapPages);
    const auto vecItems = OpenAndScan(server.Address("/frameset.html"));
    ASSERT_EQ(vecItems.size(), 3u);
    const std::string strState = "JSON.stringify([frames[0].document.documentElement.outerHTML,"
                                 " frames[1].document.documentElement.outerHTML,"
                                 " frames[1].scrollY, frames[1].mutations, innerHeight])";
    Browser().Evaluate("frames[1].mutations = 0");
    const auto stateBefore = Browser().Evaluate(strState);
    const PageMarks marks = Browser().Marks(TargetsOf(vecItems));
    ExpectMarks(marks, {
                           {0, {10, 10, 100, 30}, ""},
                           {1, {210, 40, 100, 30}, ""},
                           {2, {210, 1100, 100, 30}, ""},
                       });
    EXPECT_EQ(Browser().Evaluate(strState), stateBefore);
    const auto state = nlohmann::json::parse(stateBefore.get<std::string>());
    EXPECT_EQ(state[2], 300);
    EXPECT_EQ(state[3], 0);
}

// Items crowded on one spot keep their badges apart, each still at its item.
TEST_F(PageMarksTest, CrowdedItemsKeepTheirBadgesApart) {
    PageMap mapPages{{"/crowd.html", "<!DOCTYPE html><body style='margin:0'>"
                                     "<div style='position:absolute;left:50px;top:50px'>"
                                     "<a href='a' style='display:block;width:60px;height:40px'>"
                                     "</a></div>"
                                     "<div style='position:absolute;left:50px;top:50px'>"
                                     "<a href='b' style='display:block;width:60px;height:40px'>"
                                     "</a></div>"
                                     "<div style='position:absolute;left:50px;top:50px'>"
                                     "<a href='c' style='display:block;width:60px;height:40px'>"
                                     "</a></div></body>"}};
    LoopbackServer server(mapPages);
    const auto vecItems = OpenAndScan(server.Address("/crowd.html"));
    ASSERT_EQ(vecItems.size(), 3u);
    const PageMarks marks = Browser().Marks(TargetsOf(vecItems));
    ExpectMarks(marks, {
                           {0, {50, 50, 60, 40}, ""},
                           {1, {50, 50, 60, 40}, ""},
                           {2, {50, 50, 60, 40}, ""},
                       });
    for (std::size_t i = 0; i < marks.vecBadges.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const MarkRect& a = marks.vecBadges[i].badge;
            const MarkRect& b = marks.vecBadges[j].badge;
            EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                         b.y < a.y + a.height)
                << "badges " << i << " and " << j << " overlap";
        }
    }
}

// A page longer than the largest capture is captured down to it; an item below is named.
TEST_F(PageMarksTest, APageBeyondTheLargestCaptureIsCutAtIt) {
    LoopbackServer server(PageMap{
        {"/long.html", "<!DOCTYPE html><body style='margin:0;height:30000px;position:relative'>"
                       "<a href='a' style='position:absolute;display:block;left:10px;top:10px;"
                       "width:100px;height:30px'>Top</a>"
                       "<a href='b' style='position:absolute;display:block;left:10px;top:20000px;"
                       "width:100px;height:30px'>Below the capture</a></body>"}});
    const auto vecItems = OpenAndScan(server.Address("/long.html"));
    ASSERT_EQ(vecItems.size(), 2u);
    const PageMarks marks = Browser().Marks(TargetsOf(vecItems));
    EXPECT_EQ(marks.nHeight, NavmarkChromium::kMaxCaptureSide);
    ExpectMarks(marks, {
                           {0, {10, 10, 100, 30}, ""},
                           {1, {}, "beyond the captured area"},
                       });
}

} // namespace

} // namespace NavmarkChromiumTest
