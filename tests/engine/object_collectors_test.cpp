// Embeds and applets: the prefix and the name.
#include "engine_test_support.h"

namespace EngineTest {
namespace {

constexpr auto Embed = LinkKindEnum::Embed;
constexpr auto Applet = LinkKindEnum::Applet;

// Embeds come before applets in the list although an applet was added first, and each collection
// counts from 0. A missing name and an empty one give the same bare prefix, and blanks in a name
// are kept.
TEST(ObjectCollectors, PrefixAndNameUnchanged) {
    NavmarkBrowser::Page page;
    page.Top().AddApplet(OLESTR("clock"));
    page.Top().AddEmbed(OLESTR("movie"));
    page.Top().AddEmbed(std::nullopt);
    page.Top().AddEmbed(OLESTR(""));
    page.Top().AddEmbed(OLESTR("  spaced "));
    page.Top().AddApplet(std::nullopt);
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page);
    EXPECT_EQ(Items(engine), (std::vector<Item>{{Embed, OLESTR("Embed: movie"), 0, 0, 0},
                                                {Embed, OLESTR("Embed: "), 0, 1, 0},
                                                {Embed, OLESTR("Embed: "), 0, 2, 0},
                                                {Embed, OLESTR("Embed:   spaced "), 0, 3, 0},
                                                {Applet, OLESTR("Applet: clock"), 0, 0, 0},
                                                {Applet, OLESTR("Applet: "), 0, 1, 0}}));
    EXPECT_EQ(recorder.vecProgress.size(), 6u);
}

TEST(ObjectCollectors, EntryWithoutTheElementInterfaceTakesItsStepOnly) {
    NavmarkBrowser::Page page;
    // Put straight into the collection, so the entry is a generic DIV where an embed is expected.
    page.Top().embeds.vecItems.push_back(std::make_shared<NavmarkBrowser::ElementNode>(
        NavmarkBrowser::ElementKind::Generic, OLESTR("DIV")));
    page.Top().AddEmbed(OLESTR("second"));
    // An applets collection entry that is an embed lacks the object interface.
    page.Top().applets.vecItems.push_back(page.Top().embeds.vecItems[1]);
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page);
    // The two unsuitable entries give no item but take a step: two for the embeds and one for the
    // applet make 3. The DIV keeps position 0, so the real embed has main index 1.
    EXPECT_EQ(Items(engine), (std::vector<Item>{{Embed, OLESTR("Embed: second"), 0, 1, 0}}));
    EXPECT_EQ(recorder.vecProgress.size(), 3u);
}

} // namespace
} // namespace EngineTest
