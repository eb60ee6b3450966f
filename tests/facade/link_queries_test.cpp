// The lookups and the descriptors they hand out: which positions answer, during and after a
// scan, what a descriptor carries, and the text up to its first NUL.
#include "facade_test_support.h"

namespace FacadeTest {
namespace {

using NavmarkBrowser::ElementNode;

// Checks the lookups from inside the handler, while the list is still growing: at the event for
// item 3, index 3 answers, index 4 does not exist yet, and index 2 is reachable through
// GetLinkInfoEx alone.
TEST(LinkQueries, DuringItsEventTheNewItemIsTheLastOne) {
    NavmarkBrowser::Page page;
    BuildSamplePage(page);
    NavmarkManagedCpp facade;
    std::vector<Received> vecLog;
    Subscriber subscriber("s", vecLog);
    std::vector<Descriptor> vecSeen;
    std::vector<WideString> vecTexts;
    subscriber.onItem = [&](NavmarkManagedCpp& sender, AddItemEventArgs& args) {
        const int nItem = args.ItemIndex();
        const auto pInfo = sender.GetLinkInfo(nItem);
        const auto optText = sender.GetLinkString(nItem);
        // A failed ASSERT leaves only this handler, not the test. The item is then missing from
        // vecSeen and vecTexts, so the comparisons after the scan fail too.
        ASSERT_NE(pInfo, nullptr);
        ASSERT_TRUE(optText.has_value());
        vecSeen.push_back(Describe(*pInfo));
        vecTexts.push_back(*optText);
        EXPECT_EQ(sender.GetLinkInfo(nItem + 1), nullptr);
        // Item 0 has no predecessor, so the checks on the previous index start with item 1.
        if (nItem > 0) {
            EXPECT_EQ(sender.GetLinkInfo(nItem - 1), nullptr);
            EXPECT_EQ(sender.GetLinkString(nItem - 1), std::nullopt);
            EXPECT_NE(sender.GetLinkInfoEx(nItem - 1), nullptr);
        }
    };
    facade.add_AddItemEvent(subscriber.ItemHandler());
    Scan(facade, page);
    // Comparing whole lists also proves that the handler ran once per item, since a scan without
    // events would leave both vectors empty.
    EXPECT_EQ(vecSeen, SampleDescriptors());
    EXPECT_EQ(vecTexts, SampleTexts());
}

TEST(LinkQueries, AfterTheScanOnlyTheExtendedLookupReachesEveryItem) {
    NavmarkBrowser::Page page;
    BuildSamplePage(page);
    NavmarkManagedCpp facade;
    Scan(facade, page);
    // With six items the last index is 5, the one position GetLinkInfo and GetLinkString still
    // answer once the scan is over.
    const int nLast = nSampleItems - 1;
    EXPECT_EQ(Descriptors(facade), SampleDescriptors());
    // One past the end and a negative index both give null rather than an exception; the loop in
    // Descriptors relies on the former to stop.
    EXPECT_EQ(facade.GetLinkInfoEx(nSampleItems), nullptr);
    EXPECT_EQ(facade.GetLinkInfoEx(-1), nullptr);
    ASSERT_NE(facade.GetLinkInfo(nLast), nullptr);
    EXPECT_EQ(Describe(*facade.GetLinkInfo(nLast)), SampleDescriptors().back());
    EXPECT_EQ(facade.GetLinkString(nLast), SampleTexts().back());
    EXPECT_EQ(facade.GetLinkInfo(0), nullptr);
    EXPECT_EQ(facade.GetLinkString(0), std::nullopt);
}

TEST(LinkQueries, DescriptorKeepsItsValuesAfterTheNextScan) {
    NavmarkBrowser::Page page;
    BuildSamplePage(page);
    NavmarkManagedCpp facade;
    Scan(facade, page);
    // Index 3 is the button, {Button, 0, 0, 1}. Its nonzero sub tells it apart from the applet at
    // {0, 0, 0} that the next scan puts in the list.
    const auto pKept = facade.GetLinkInfoEx(3);
    ASSERT_NE(pKept, nullptr);
    NavmarkBrowser::Page other;
    other.Top().AddApplet(OLESTR("clock"));
    Scan(facade, other);
    EXPECT_EQ(Describe(*pKept), SampleDescriptors()[3]);
    // The second scan replaces the list instead of appending to it, so one applet remains where
    // six items were, while the descriptor fetched earlier is unchanged.
    EXPECT_EQ(Descriptors(facade), (std::vector<Descriptor>{{LinkKind::Applet, 0, 0, 0}}));
}

TEST(LinkQueries, DescriptorKindIsTheRecordKindForEveryKindAScanMakes) {
    NavmarkBrowser::Page page;
    NavmarkBrowser::DocumentNode& top = page.Top();
    top.AddLink(OLESTR("text"), OLESTR("h"));
    // Leaving out the text is what makes this link a Ref; the one above, with text, is a Link.
    top.AddLink(std::nullopt, OLESTR("h"));
    ElementNode& form = top.AddForm();
    form.AddInput(OLESTR("submit"), OLESTR("Go"));
    form.AddInput(OLESTR("text"), OLESTR("typed"));
    form.AddInput(OLESTR("checkbox"), OLESTR("on"));
    form.AddInput(OLESTR("radio"), OLESTR("yes"));
    form.AddInput(OLESTR("image"), OLESTR("v"), OLESTR("Find"));
    form.AddSelect().AddOption(OLESTR("one"), true);
    top.AddEmbed(OLESTR("movie"));
    top.AddApplet(OLESTR("clock"));
    NavmarkManagedCpp facade;
    Scan(facade, page);
    std::vector<LinkKind> vecKinds;
    for (const Descriptor& descriptor : Descriptors(facade)) {
        vecKinds.push_back(descriptor.kind);
    }
    // The kinds come in the order the elements were added, so a new element above needs its kind
    // at the same place here.
    EXPECT_EQ(vecKinds, (std::vector<LinkKind>{
                            LinkKind::Link, LinkKind::Ref, LinkKind::Button, LinkKind::TextBox,
                            LinkKind::CheckBox, LinkKind::RadioButton, LinkKind::Image,
                            LinkKind::ComboBox, LinkKind::Embed, LinkKind::Applet}));
}

// One text given to a link and the part of it that GetLinkString should return; the name becomes
// the suffix of the test's name.
struct TextCase {
    const char* pszName;
    WideString strText;
    WideString strExpected;
};

// GoogleTest finds this overload through the argument's type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class LinkStringText : public testing::TestWithParam<TextCase> {};

TEST_P(LinkStringText, EndsAtTheFirstNul) {
    NavmarkBrowser::Page page;
    page.Top().AddLink(GetParam().strText, OLESTR("h"));
    NavmarkManagedCpp facade;
    Scan(facade, page);
    // An empty optional equals no string, so even a case that expects empty text requires the
    // lookup to succeed.
    EXPECT_EQ(facade.GetLinkString(0), GetParam().strExpected);
}

// The cases with a NUL pass an explicit length, 7 for ab, NUL, cd, NUL, e. Built from the bare
// literal, the string would already end at ab, and the scan would never see the NUL.
INSTANTIATE_TEST_SUITE_P(
    LinkQueries, LinkStringText,
    testing::Values(TextCase{"Plain", OLESTR("plain text"), OLESTR("plain text")},
                    TextCase{"Empty", OLESTR(""), OLESTR("")},
                    TextCase{"EmbeddedNul", WideString(OLESTR("ab\0cd\0e"), 7), OLESTR("ab")},
                    TextCase{"LeadingNul", WideString(OLESTR("\0cd"), 3), OLESTR("")}),
    [](const auto& paramInfo) { return paramInfo.param.pszName; });

// The form without a sub index leaves it at 0. The indices within each call differ, so two swapped
// members would show up in the comparison.
TEST(ManagedLinkInfo, ConstructorsStoreTheirValues) {
    const ManagedLinkInfo three(LinkKind::Embed, 2, 5);
    EXPECT_EQ(Describe(three), (Descriptor{LinkKind::Embed, 2, 5, 0}));
    const ManagedLinkInfo four(LinkKind::CheckBox, 1, 3, 7);
    EXPECT_EQ(Describe(four), (Descriptor{LinkKind::CheckBox, 1, 3, 7}));
}

} // namespace
} // namespace FacadeTest
