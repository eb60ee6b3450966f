// Links: visible text as Link items, target addresses as Ref items.
#include "engine_test_support.h"

namespace EngineTest {
namespace {

using NavmarkBrowser::OptionalText;

struct LinkCase {
    const char* pszName;
    OptionalText text;
    OptionalText href;
    bool bAnchor;
    std::vector<Item> expected;
};

void PrintTo(const LinkCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class LinkItems : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkItems, FromOneEntry) {
    const LinkCase& c = GetParam();
    NavmarkBrowser::Page page;
    if (c.bAnchor) {
        page.Top().AddLink(c.text, c.href);
    } else {
        page.Top().AddLinkEntry(u"SPAN", c.text);
    }
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page);
    EXPECT_EQ(Items(engine), c.expected);
    EXPECT_EQ(recorder.vecProgress.size(), 1u) << "every entry takes one step";
}

constexpr auto Link = LinkKindEnum::Link;
constexpr auto Ref = LinkKindEnum::Ref;

INSTANTIATE_TEST_SUITE_P(
    Links, LinkItems,
    testing::Values(
        LinkCase{"LeadingBlanksAndBreaksTrimmed",
                 u" \r\n \nHome",
                 u"h",
                 true,
                 {{Link, u"Home", 0, 0, 0}}},
        LinkCase{"TabKept", u"\tTab", u"h", true, {{Link, u"\tTab", 0, 0, 0}}},
        LinkCase{
            "TrailingAndInnerKept", u"a \r\n b  ", u"h", true, {{Link, u"a \r\n b  ", 0, 0, 0}}},
        LinkCase{"OnlyBlanksGivesEmptyLink", u"  \r\n", u"h", true, {{Link, u"", 0, 0, 0}}},
        LinkCase{"EmptyTextGivesEmptyLink", u"", u"h", true, {{Link, u"", 0, 0, 0}}},
        LinkCase{"NoTextGivesRefUnchanged",
                 std::nullopt,
                 u"  http://x/a b ",
                 true,
                 {{Ref, u"  http://x/a b ", 0, 0, 0}}},
        LinkCase{"NoTextNoHref", std::nullopt, std::nullopt, true, {}},
        LinkCase{"NoTextNoAnchor", std::nullopt, std::nullopt, false, {}},
        LinkCase{"TextWithoutAnchor", u"area", std::nullopt, false, {{Link, u"area", 0, 0, 0}}}),
    [](const auto& paramInfo) { return paramInfo.param.pszName; });

TEST(Links, MainIndexIsThePositionWithGaps) {
    NavmarkBrowser::Page page;
    page.Top().AddLink(u"first", u"h");
    page.Top().AddLinkEntry(u"SPAN", std::nullopt);
    page.Top().AddLink(std::nullopt, u"third");
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page);
    EXPECT_EQ(Items(engine),
              (std::vector<Item>{{Link, u"first", 0, 0, 0}, {Ref, u"third", 0, 2, 0}}));
    EXPECT_EQ(recorder.vecProgress.size(), 3u);
}

TEST(Links, TrimStringLeftStopsAtTheFirstOtherCharacter) {
    for (const auto& [strIn, strOut] :
         std::vector<std::pair<std::u16string, std::u16string>>{{u"", u""},
                                                                {u" ", u""},
                                                                {u"\r\n x ", u"x "},
                                                                {u"\t x", u"\t x"},
                                                                {u"\u00a0x", u"\u00a0x"},
                                                                {u"x \r", u"x \r"}}) {
        WideStringView wstr = strIn;
        TestableEngine::TrimStringLeft(wstr);
        EXPECT_EQ(wstr, strOut) << Narrow(strIn);
    }
}

} // namespace
} // namespace EngineTest
