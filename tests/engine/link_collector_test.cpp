// Links: visible text as Link items, target addresses as Ref items.
#include "engine_test_support.h"

namespace EngineTest {
namespace {

using NavmarkBrowser::OptionalText;

// An absent text and an empty text lead to different items, so the text is optional. With bAnchor
// false the entry is a SPAN without an address, and href is not used.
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
        page.Top().AddLinkEntry(OLESTR("SPAN"), c.text);
    }
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page);
    EXPECT_EQ(Items(engine), c.expected);
    EXPECT_EQ(recorder.vecProgress.size(), 1u) << "every entry takes one step";
}

constexpr auto Link = LinkKindEnum::Link;
constexpr auto Ref = LinkKindEnum::Ref;

// Blanks, carriage returns and line feeds are cut from the front; a tab stops the trimming and
// stays. The choice between Link and Ref depends on whether a text exists, not on what is left of
// it: a text of blanks and breaks alone gives a Link with empty text, while a missing text gives a
// Ref with the address untrimmed. With neither there is no item.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkItems,
    testing::Values(
        LinkCase{"LeadingBlanksAndBreaksTrimmed",
                 OLESTR(" \r\n \nHome"),
                 OLESTR("h"),
                 true,
                 {{Link, OLESTR("Home"), 0, 0, 0}}},
        LinkCase{"TabKept", OLESTR("\tTab"), OLESTR("h"), true, {{Link, OLESTR("\tTab"), 0, 0, 0}}},
        LinkCase{"TrailingAndInnerKept",
                 OLESTR("a \r\n b  "),
                 OLESTR("h"),
                 true,
                 {{Link, OLESTR("a \r\n b  "), 0, 0, 0}}},
        LinkCase{"OnlyBlanksGivesEmptyLink",
                 OLESTR("  \r\n"),
                 OLESTR("h"),
                 true,
                 {{Link, OLESTR(""), 0, 0, 0}}},
        LinkCase{"EmptyTextGivesEmptyLink",
                 OLESTR(""),
                 OLESTR("h"),
                 true,
                 {{Link, OLESTR(""), 0, 0, 0}}},
        LinkCase{"NoTextGivesRefUnchanged",
                 std::nullopt,
                 OLESTR("  http://x/a b "),
                 true,
                 {{Ref, OLESTR("  http://x/a b "), 0, 0, 0}}},
        LinkCase{"NoTextNoHref", std::nullopt, std::nullopt, true, {}},
        LinkCase{"NoTextNoAnchor", std::nullopt, std::nullopt, false, {}},
        LinkCase{"TextWithoutAnchor",
                 OLESTR("area"),
                 std::nullopt,
                 false,
                 {{Link, OLESTR("area"), 0, 0, 0}}}),
    [](const auto& paramInfo) { return paramInfo.param.pszName; });

TEST(Links, MainIndexIsThePositionWithGaps) {
    NavmarkBrowser::Page page;
    page.Top().AddLink(OLESTR("first"), OLESTR("h"));
    page.Top().AddLinkEntry(OLESTR("SPAN"), std::nullopt);
    page.Top().AddLink(std::nullopt, OLESTR("third"));
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page);
    // The SPAN without text gives no item but keeps position 1, so the third entry is reported
    // with main index 2 although it is the second item in the list.
    EXPECT_EQ(Items(engine), (std::vector<Item>{{Link, OLESTR("first"), 0, 0, 0},
                                                {Ref, OLESTR("third"), 0, 2, 0}}));
    EXPECT_EQ(recorder.vecProgress.size(), 3u);
}

// Blank, carriage return and line feed are trimmed; a tab or a no-break space (U+00A0) ends the
// trimming at once, and so the blank behind the tab stays as well.
TEST(Links, TrimStringLeftStopsAtTheFirstOtherCharacter) {
    for (const auto& [strIn, strOut] :
         std::vector<std::pair<WideString, WideString>>{{OLESTR(""), OLESTR("")},
                                                        {OLESTR(" "), OLESTR("")},
                                                        {OLESTR("\r\n x "), OLESTR("x ")},
                                                        {OLESTR("\t x"), OLESTR("\t x")},
                                                        {OLESTR("\u00a0x"), OLESTR("\u00a0x")},
                                                        {OLESTR("x \r"), OLESTR("x \r")}}) {
        WideStringView wstr = strIn;
        // The call shortens the view itself; strIn keeps the untrimmed text for the failure
        // message.
        TestableEngine::TrimStringLeft(wstr);
        EXPECT_EQ(wstr, strOut) << Narrow(strIn);
    }
}

} // namespace
} // namespace EngineTest
