// Where badges go when items crowd: the corner of the box first, then further along the box,
// then beside it, always inside the page; no browser needed.
#include "browser/chromium/badge_placement.h"

#include <gtest/gtest.h>

namespace NavmarkChromiumTest {

namespace {

using NavmarkChromium::BadgeRequest;
using NavmarkChromium::MarkRect;
using NavmarkChromium::PlaceBadges;

struct PlacementCase {
    const char* pszName;
    std::vector<BadgeRequest> vecRequests;
    std::vector<std::pair<int, int>> vecPlaces; // top left corners, in request order
};

void PrintTo(const PlacementCase& placement, std::ostream* pStream) {
    *pStream << placement.pszName;
}

class BadgePlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(BadgePlacementTest, TakesTheFirstFreePlace) {
    const std::vector<MarkRect> vecPlaced = PlaceBadges(GetParam().vecRequests, 800, 600);
    ASSERT_EQ(vecPlaced.size(), GetParam().vecPlaces.size());
    for (std::size_t i = 0; i < vecPlaced.size(); ++i) {
        EXPECT_EQ(vecPlaced[i].x, GetParam().vecPlaces[i].first) << i;
        EXPECT_EQ(vecPlaced[i].y, GetParam().vecPlaces[i].second) << i;
        EXPECT_EQ(vecPlaced[i].width, GetParam().vecRequests[i].nWidth) << i;
        EXPECT_EQ(vecPlaced[i].height, GetParam().vecRequests[i].nHeight) << i;
    }
}

const MarkRect kWide{10.6, 20.2, 40, 30}; // room for three badges of 11 in a row, two rows
const MarkRect kSmall{100, 100, 13, 13};  // a check box: no room for a second badge
const BadgeRequest kWideBadge{kWide, 11, 14};
const BadgeRequest kSmallBadge{kSmall, 11, 14};

INSTANTIATE_TEST_SUITE_P(
    Placement, BadgePlacementTest,
    testing::Values(PlacementCase{"CornerOfTheBox", {kWideBadge}, {{10, 20}}},
                    PlacementCase{"AlongTheTopThenTheNextRow",
                                  {kWideBadge, kWideBadge, kWideBadge, kWideBadge},
                                  {{10, 20}, {21, 20}, {32, 20}, {10, 34}}},
                    PlacementCase{"BesideASmallBox",
                                  {kSmallBadge, kSmallBadge, kSmallBadge, kSmallBadge, kSmallBadge},
                                  {{100, 100}, {113, 100}, {100, 86}, {89, 100}, {100, 114}}},
                    PlacementCase{
                        "OverTheOthersWhenNothingIsFree",
                        {kSmallBadge, kSmallBadge, kSmallBadge, kSmallBadge, kSmallBadge,
                         kSmallBadge},
                        {{100, 100}, {113, 100}, {100, 86}, {89, 100}, {100, 114}, {100, 100}}},
                    PlacementCase{"InsideThePage",
                                  {{{795, -5, 20, 20}, 18, 14}, {{-30, 590, 10, 30}, 11, 14}},
                                  {{782, 0}, {0, 586}}},
                    PlacementCase{"ZeroSizeBoxesHaveAPlace",
                                  {{{300, 200, 0, 0}, 11, 14}, {{300, 200, 0, 0}, 11, 14}},
                                  {{300, 200}, {311, 200}}}),
    [](const testing::TestParamInfo<PlacementCase>& param) { return param.param.pszName; });

// Thousands of items on one spot: each badge still gets a place inside the page (the crowded
// cells count as full rather than being searched through).
TEST(BadgePlacement, ManyItemsOnOneSpotAllGetAPlace) {
    const std::vector<BadgeRequest> vecRequests(20'000, kWideBadge);
    const std::vector<MarkRect> vecPlaced = PlaceBadges(vecRequests, 800, 600);
    ASSERT_EQ(vecPlaced.size(), vecRequests.size());
    for (const MarkRect& place : vecPlaced) {
        ASSERT_TRUE(place.x >= 0 && place.y >= 0 && place.x + place.width <= 800 &&
                    place.y + place.height <= 600);
    }
}

} // namespace

} // namespace NavmarkChromiumTest
