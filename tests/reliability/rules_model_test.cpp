// The rules model stated by hand for the reference pages, so that the sweep's expectations
// rest on the rules and not on the model alone.
#include "tests/reliability/reference_pages.h"
#include "tests/reliability/rules_model.h"

#include <gtest/gtest.h>

namespace NavmarkReliability {
namespace {

using NavmarkBrowser::Fault;
using NavmarkBrowser::Operation;
using NavmarkBrowser::Page;
using Kind = LinkKindEnum;

// Finds a page by its exact name and throws on an unknown one, so a misspelt or renamed page fails
// the test instead of giving it the wrong page to predict for.
const ReferencePage& Reference(const std::string& strName) {
    for (const auto& reference : ReferencePages()) {
        if (reference.strName == strName) {
            return reference;
        }
    }
    throw std::invalid_argument(strName);
}

// Runs the model alone, with no scanner involved. A null pointer for the browser's faults tells
// the model that the page has no browser; no subscriber throws, and label numbering starts at 0,
// so the first label is str_a.
ModelOutcome Predict(Page& page, const ReferencePage& reference,
                     std::optional<NumberedFault> optFault = std::nullopt) {
    return PredictScan(ModelInput{page.TopPtr(),
                                  reference.bWithBrowser ? &page.BrowserFaults() : nullptr,
                                  reference.nMaxItems, optFault, std::nullopt, 0});
}

// Each row is kind, text, document, main and sub index. For links, embeds and applets main is the
// position in their own collection; for form entries main is the form and sub the element within
// it. Gaps such as main 1, 3, 5 are entries that give no item. The fault table below addresses
// these rows by position (forms are 4 to 14), so adding or moving a row means revising those
// numbers too.
const std::vector<ScanItem> g_vecEveryKind = {
    {Kind::Link, OLESTR("Home"), 0, 0, 0},
    {Kind::Ref, OLESTR("http://example.test/ref?q=1"), 0, 1, 0},
    {Kind::Link, OLESTR("Area text"), 0, 3, 0},
    {Kind::Link, OLESTR(""), 0, 5, 0},
    {Kind::TextBox, OLESTR("filled"), 0, 0, 0},
    {Kind::TextBox, OLESTR("str_a"), 0, 0, 1},
    {Kind::TextBox, OLESTR(""), 0, 0, 2},
    {Kind::Button, OLESTR("Go"), 0, 0, 3},
    {Kind::Button, OLESTR("Reset"), 0, 0, 4},
    {Kind::CheckBox, OLESTR("cb_agree"), 0, 0, 6},
    {Kind::RadioButton, OLESTR("rb_red"), 0, 0, 8},
    {Kind::Image, OLESTR("Map"), 0, 0, 10},
    {Kind::ComboBox, OLESTR("three"), 0, 0, 14},
    {Kind::RadioButton, OLESTR("rb_second"), 0, 1, 1},
    {Kind::TextBox, OLESTR("str_b"), 0, 1, 2},
    {Kind::Embed, OLESTR("Embed: movie"), 0, 0, 0},
    {Kind::Embed, OLESTR("Embed: "), 0, 1, 0},
    {Kind::Applet, OLESTR("Applet: clock"), 0, 0, 0},
    {Kind::Applet, OLESTR("Applet: "), 0, 1, 0},
};

TEST(RulesModel, EveryKindPageGivesTheItemsTheRulesList) {
    const ReferencePage& reference = Reference("every kind");
    Page page = BuildPage(reference);
    const ModelOutcome outcome = Predict(page, reference);
    // The list holds 19 items, so the next check comes to 19 + 33 = 52 events: one for each item
    // added and one for each progress step.
    EXPECT_EQ(outcome.record.vecItems, g_vecEveryKind);
    // 6 links, 16 + 3 + 0 form entries plus one step per form, 3 embeds, 2 applets: 33
    // steps, each of which moves the percentage of 30.
    EXPECT_EQ(outcome.nEvents, g_vecEveryKind.size() + 33);
    // Has to stop the test when it fails, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(outcome.record.vecStatusTexts.size(), 33u);
    // The percentage is cut to a whole number: step 1 of 30 is 3.33, shown as 3.
    EXPECT_EQ(outcome.record.vecStatusTexts.front(),
              OLESTR("Navmark : 3 % of 30 items processed."));
    // The item limit does not cap the percentage: step 33 of 30 gives 110.
    EXPECT_EQ(outcome.record.vecStatusTexts.back(),
              OLESTR("Navmark : 110 % of 30 items processed."));
    // The two writes are the labels str_a and str_b. They used numbers 0 and 1, which leaves 2 as
    // the next; the box listed with an empty text takes no label.
    EXPECT_EQ(outcome.record.vecWrittenFields.size(), 2u);
    EXPECT_EQ(outcome.nNextLabel, 2);
}

TEST(RulesModel, FramesPageNumbersOnlyTheDocumentsItEnters) {
    const ReferencePage& reference = Reference("frames");
    Page page = BuildPage(reference);
    const ModelOutcome outcome = Predict(page, reference);
    // Number 4 is missing because a document keeps its number even when it yields no item, which
    // is why the link "deep" is in document 5.
    const std::vector<ScanItem> vecExpected = {
        {Kind::Link, OLESTR("one"), 1, 0, 0},
        {Kind::TextBox, OLESTR("str_a"), 1, 0, 0},
        {Kind::Embed, OLESTR("Embed: player"), 1, 0, 0},
        {Kind::Applet, OLESTR("Applet: ticker"), 2, 0, 0},
        {Kind::Ref, OLESTR("http://example.test/2.1"), 3, 0, 0},
        {Kind::ComboBox, OLESTR("first"), 3, 0, 0},
        {Kind::Link, OLESTR("deep"), 5, 0, 0},
    };
    EXPECT_EQ(outcome.record.vecItems, vecExpected);
}

TEST(RulesModel, WithoutBrowserNothingReachesTheStatusBar) {
    const ReferencePage& reference = Reference("every kind without browser");
    Page page = BuildPage(reference);
    const ModelOutcome outcome = Predict(page, reference);
    // The items match those of the page with a browser, so only the status texts depend on having
    // one.
    EXPECT_EQ(outcome.record.vecItems, g_vecEveryKind);
    EXPECT_TRUE(outcome.record.vecStatusTexts.empty());
}

// Faults stated on the page's own objects, with what the rules say they change.
struct HandFault {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* pszName;
    // Changes the freshly built page before the model reads it.
    void (*pfnFault)(Page& page);
    // Builds the expected list when the test runs, usually from a copy of g_vecEveryKind with the
    // affected rows changed.
    std::vector<ScanItem> (*pfnExpected)();
};

// Takes positions in the unchanged list, which must be ascending and without duplicates. Erasing
// from the back keeps the remaining positions valid: if 4 went first, the old row 5 would move to
// 4 and erasing 5 would then remove the old row 6.
std::vector<ScanItem> Without(std::vector<std::size_t> vecDropped,
                              std::vector<ScanItem> vecItems = g_vecEveryKind) {
    for (auto it = vecDropped.rbegin(); it != vecDropped.rend(); ++it) {
        vecItems.erase(vecItems.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    return vecItems;
}

const HandFault g_arrayHandFaults[] = {
    {"InnerTextFailsSoTheAddressIsTaken",
     [](Page& page) {
         page.Top().links.vecItems[0]->faults.Set(Operation::get_innerText, Fault::Fail());
     },
     [] {
         auto vec = g_vecEveryKind;
         // The link stays in place with the same indexes, but its kind changes from Link to Ref
         // along with the text.
         vec[0] = {Kind::Ref, OLESTR("http://example.test/"), 0, 0, 0};
         return vec;
     }},
    {"FormsCollectionMissingSkipsOnlyTheForms",
     [](Page& page) { page.Top().faults.Set(Operation::get_forms, Fault::NullResult()); },
     [] {
         // Rows 4 to 14 are the entries of both forms that give items. The 4 link rows before them
         // and the 4 embed and applet rows after them stay, since the scan goes on past the
         // missing collection.
         return Without({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
     }},
    {"FailedLabelWriteStillRecordsTheLabel",
     [](Page& page) {
         // Element 1 is the box that is given str_a. The item carries the label chosen for it, not
         // what the field holds afterwards, so the list is unchanged.
         page.Top().forms.vecItems[0]->all.vecItems[1]->faults.Set(Operation::put_value,
                                                                   Fault::Fail());
     },
     [] { return g_vecEveryKind; }},
    {"FirstRadioValueMissingLetsTheSecondIn",
     [](Page& page) {
         page.Top().forms.vecItems[0]->all.vecItems[8]->faults.Set(Operation::get_value,
                                                                   Fault::Fail());
     },
     [] {
         auto vec = g_vecEveryKind;
         // The clean list has rb_red from element 8 and no rb_blue. With the value of element 8
         // unreadable, that button gives no item and element 9 is listed in its row.
         vec[10] = {Kind::RadioButton, OLESTR("rb_blue"), 0, 0, 9};
         return vec;
     }},
    {"LastSelectedOptionWithoutTextLeavesNoItem",
     [](Page& page) {
         // Option 2 is the one whose text, "three", the clean list shows. Without it the combo box
         // is dropped, not listed with another option's text.
         page.Top().forms.vecItems[0]->all.vecItems[14]->options.vecItems[2]->faults.Set(
             Operation::get_text, Fault::NullResult());
     },
     [] { return Without({12}); }},
    {"EmbedNameFailsSoThePrefixStandsAlone",
     [](Page& page) {
         page.Top().embeds.vecItems[0]->faults.Set(Operation::get_name, Fault::Fail());
     },
     [] {
         auto vec = g_vecEveryKind;
         vec[15].strText = OLESTR("Embed: ");
         return vec;
     }},
    {"TextBoxValueUnreadableTakesALabel",
     [](Page& page) {
         page.Top().forms.vecItems[0]->all.vecItems[0]->faults.Set(Operation::get_value,
                                                                   Fault::NullResult());
     },
     [] {
         auto vec = g_vecEveryKind;
         // The unreadable value counts as empty, so this box takes the first label and each later
         // label moves on by one: str_a, str_b, str_c.
         vec[4].strText = OLESTR("str_a");
         vec[5].strText = OLESTR("str_b");
         vec[14].strText = OLESTR("str_c");
         return vec;
     }},
};

class RulesModelFault : public testing::TestWithParam<HandFault> {};

TEST_P(RulesModelFault, GivesTheItemsTheRulesList) {
    const ReferencePage& reference = Reference("every kind");
    Page page = BuildPage(reference);
    // The fault must be set before Predict, which reads it from the page's objects. Each case
    // builds its own page, so no fault carries over to the next.
    GetParam().pfnFault(page);
    EXPECT_EQ(Predict(page, reference).record.vecItems, GetParam().pfnExpected());
}

INSTANTIATE_TEST_SUITE_P(HandStated, RulesModelFault, testing::ValuesIn(g_arrayHandFaults),
                         [](const auto& paramInfo) {
                             return std::string(paramInfo.param.pszName);
                         });

TEST(RulesModel, RefusedFrameTakesNoIndex) {
    const ReferencePage& reference = Reference("frames");
    Page page = BuildPage(reference);
    // Frame 1's window refuses its document: frame 2 becomes document 1.
    page.Top().frames.vecFrames[0]->faults.Set(Operation::get_document,
                                               Fault::Fail(E_ACCESSDENIED));
    const ModelOutcome outcome = Predict(page, reference);
    ASSERT_FALSE(outcome.record.vecItems.empty());
    // The three items of the refused frame are gone, so the applet, formerly in document 2, now
    // comes first.
    EXPECT_EQ(outcome.record.vecItems.front(),
              (ScanItem{Kind::Applet, OLESTR("Applet: ticker"), 1, 0, 0}));
    // The shift reaches the later documents as well: "deep" moves from 5 to 4.
    EXPECT_EQ(outcome.record.vecItems.back(), (ScanItem{Kind::Link, OLESTR("deep"), 4, 0, 0}));
}

TEST(RulesModel, DocumentWithoutItsInterfaceMakesOneCall) {
    const ReferencePage& reference = Reference("every kind");
    Page page = BuildPage(reference);
    // This fault goes by call number, counted from 1, rather than being set on an object. With the
    // first call failing, the model makes no second one and raises no event, not even a progress
    // step.
    const ModelOutcome outcome = Predict(page, reference, NumberedFault{1, Fault::Fail()});
    EXPECT_EQ(outcome.vecCalls.size(), 1u);
    EXPECT_TRUE(outcome.record.vecItems.empty());
    EXPECT_EQ(outcome.nEvents, 0u);
}

} // namespace
} // namespace NavmarkReliability
