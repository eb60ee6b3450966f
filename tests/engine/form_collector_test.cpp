// Form fields: kinds by input type, text-box labels, the radio and select rules, sub indices.
#include "engine_test_support.h"

namespace EngineTest {
namespace {

using NavmarkBrowser::ElementNode;
using NavmarkBrowser::Fault;
using NavmarkBrowser::Operation;
using NavmarkBrowser::OptionalText;
using K = LinkKindEnum;

// An absent value or alt (std::nullopt) is a different case from an empty one: a text box without
// a value takes a label, while an empty value is recorded as it stands. An empty expected list
// means that the input gives no item.
struct InputCase {
    const char* pszName;
    WideString strType;
    OptionalText value;
    OptionalText alt;
    std::vector<Item> expected;
};

void PrintTo(const InputCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class InputItems : public testing::TestWithParam<InputCase> {};

// The LABEL takes position 0 of the form's collection, so the input under test has sub index 1 in
// each expected item. Counting inputs instead of positions would give 0.
TEST_P(InputItems, ByExactType) {
    const InputCase& c = GetParam();
    NavmarkBrowser::Page page;
    ElementNode& form = page.Top().AddForm();
    form.AddElement(OLESTR("LABEL"));
    ElementNode& input = form.AddInput(c.strType, c.value, c.alt);
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page);
    EXPECT_EQ(Items(engine), c.expected);
    EXPECT_EQ(recorder.vecProgress.size(), 3u) << "two entries and the form";
    // For types other than "text" nothing may be written to the page. The comparison is exact, so
    // "TEXT" and "text " belong here too and must stay unwritten although they have no value.
    if (c.strType != OLESTR("text")) {
        EXPECT_TRUE(page.WrittenValues().empty());
        EXPECT_EQ(input.optValue, c.value);
    }
}

// Buttons and boxes without a value give nothing, while an empty value still gives an item, as
// "Reset" shows. Check boxes and radio buttons carry a prefix, so "on" becomes "cb_on" and "yes"
// becomes "rb_yes". An image takes its text from alt and ignores its value. Types match to the
// letter, so "Submit" gives no item.
INSTANTIATE_TEST_SUITE_P(
    Forms, InputItems,
    testing::Values(
        InputCase{"TextWithValue",
                  OLESTR("text"),
                  OLESTR(" keep "),
                  std::nullopt,
                  {{K::TextBox, OLESTR(" keep "), 0, 0, 1}}},
        InputCase{"TextWithEmptyValue",
                  OLESTR("text"),
                  OLESTR(""),
                  std::nullopt,
                  {{K::TextBox, OLESTR(""), 0, 0, 1}}},
        InputCase{"TextWithoutValue",
                  OLESTR("text"),
                  std::nullopt,
                  std::nullopt,
                  {{K::TextBox, OLESTR("str_a"), 0, 0, 1}}},
        InputCase{"Submit",
                  OLESTR("submit"),
                  OLESTR("Go"),
                  std::nullopt,
                  {{K::Button, OLESTR("Go"), 0, 0, 1}}},
        InputCase{
            "Reset", OLESTR("reset"), OLESTR(""), std::nullopt, {{K::Button, OLESTR(""), 0, 0, 1}}},
        InputCase{"Button",
                  OLESTR("button"),
                  OLESTR("Press"),
                  std::nullopt,
                  {{K::Button, OLESTR("Press"), 0, 0, 1}}},
        InputCase{"ButtonWithoutValue", OLESTR("button"), std::nullopt, std::nullopt, {}},
        InputCase{"CheckBox",
                  OLESTR("checkbox"),
                  OLESTR("on"),
                  std::nullopt,
                  {{K::CheckBox, OLESTR("cb_on"), 0, 0, 1}}},
        InputCase{"CheckBoxWithoutValue", OLESTR("checkbox"), std::nullopt, std::nullopt, {}},
        InputCase{"Radio",
                  OLESTR("radio"),
                  OLESTR("yes"),
                  std::nullopt,
                  {{K::RadioButton, OLESTR("rb_yes"), 0, 0, 1}}},
        InputCase{"Image",
                  OLESTR("image"),
                  OLESTR("ignored"),
                  OLESTR("Search"),
                  {{K::Image, OLESTR("Search"), 0, 0, 1}}},
        InputCase{"ImageWithoutAlt", OLESTR("image"), OLESTR("v"), std::nullopt, {}},
        InputCase{"UpperCaseType", OLESTR("TEXT"), std::nullopt, std::nullopt, {}},
        InputCase{"MixedCaseType", OLESTR("Submit"), OLESTR("Go"), std::nullopt, {}},
        InputCase{"TypeWithBlank", OLESTR("text "), std::nullopt, std::nullopt, {}},
        InputCase{"Password", OLESTR("password"), std::nullopt, std::nullopt, {}},
        InputCase{"Hidden", OLESTR("hidden"), OLESTR("secret"), std::nullopt, {}}),
    [](const auto& paramInfo) { return paramInfo.param.pszName; });

// The first form's collection is DIV 0, submit 1, P 2, select 3, so the button gets sub index 1
// and the combo box 3: entries that give no item still use up a position. The second form has main
// index 1 and its positions start at 0 again. The link and the embed count within their own
// collections, so both have main index 0.
TEST(Forms, MainIndexIsTheFormSubIndexThePositionInItsAllCollection) {
    NavmarkBrowser::Page page;
    page.Top().AddLink(OLESTR("link"), OLESTR("h"));
    ElementNode& first = page.Top().AddForm();
    first.AddElement(OLESTR("DIV"));
    first.AddInput(OLESTR("submit"), OLESTR("a"));
    first.AddElement(OLESTR("P"));
    ElementNode& select = first.AddSelect();
    select.AddOption(OLESTR("one"), true);
    ElementNode& second = page.Top().AddForm();
    second.AddInput(OLESTR("checkbox"), OLESTR("c"));
    page.Top().AddEmbed(OLESTR("e"));
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page);
    EXPECT_EQ(Items(engine), (std::vector<Item>{{K::Link, OLESTR("link"), 0, 0, 0},
                                                {K::Button, OLESTR("a"), 0, 0, 1},
                                                {K::ComboBox, OLESTR("one"), 0, 0, 3},
                                                {K::CheckBox, OLESTR("cb_c"), 0, 1, 0},
                                                {K::Embed, OLESTR("Embed: e"), 0, 0, 0}}));
    // 1 link, 4 + 1 and 1 + 1 for the forms, none for the option, 1 embed.
    EXPECT_EQ(recorder.vecProgress.size(), 9u);
}

// The first radio button with a value is recorded and later ones in the form are not, even if they
// belong to another group. It keeps its real position, 1, because the skipped button holds
// position 0.
TEST(Forms, RadioRuleOneItemPerForm) {
    NavmarkBrowser::Page page;
    ElementNode& form = page.Top().AddForm();
    form.AddInput(OLESTR("radio"), std::nullopt);          // no value: skipped, flag stays clear
    form.AddInput(OLESTR("radio"), OLESTR("first"));       // recorded
    form.AddInput(OLESTR("radio"), OLESTR("other group")); // value read and freed, not recorded
    // A new form starts with the flag clear, so its radio button is recorded again, with main
    // index 1.
    page.Top().AddForm().AddInput(OLESTR("radio"), OLESTR("second form"));
    TestableEngine engine;
    Scan(engine, page);
    EXPECT_EQ(Items(engine),
              (std::vector<Item>{{K::RadioButton, OLESTR("rb_first"), 0, 0, 1},
                                 {K::RadioButton, OLESTR("rb_second form"), 0, 1, 0}}));
}

TEST(Forms, SelectRecordsTheLastSelectedOption) {
    struct SelectCase {
        std::vector<std::pair<WideString, bool>> vecOptions;
        std::vector<Item> expected;
    };
    // In the first case b and c are selected, and c replaces b as the single item. No selected
    // option, or no option at all, gives no item. A selected option with empty text does give one,
    // so what counts is that a text was read, not that it has characters.
    for (const auto& c :
         std::vector<SelectCase>{{{{OLESTR("a"), false},
                                   {OLESTR("b"), true},
                                   {OLESTR("c"), true},
                                   {OLESTR("d"), false}},
                                  {{K::ComboBox, OLESTR("c"), 0, 0, 0}}},
                                 {{{OLESTR("a"), false}, {OLESTR("b"), false}}, {}},
                                 {{}, {}},
                                 {{{OLESTR(""), true}}, {{K::ComboBox, OLESTR(""), 0, 0, 0}}}}) {
        NavmarkBrowser::Page page;
        ElementNode& select = page.Top().AddForm().AddSelect();
        for (const auto& [strText, bSelected] : c.vecOptions) {
            select.AddOption(strText, bSelected);
        }
        TestableEngine engine;
        Scan(engine, page);
        EXPECT_EQ(Items(engine), c.expected);
    }
}

TEST(Forms, LaterSelectedOptionWithoutTextDropsTheHeldText) {
    NavmarkBrowser::Page page;
    ElementNode& select = page.Top().AddForm().AddSelect();
    select.AddOption(OLESTR("held"), true);
    // This option is selected too, but reading its text fails. The select then gives no item;
    // falling back to "held" would report an option that is not the last selected one.
    select.AddOption(OLESTR("unreadable"), true).faults.Set(Operation::get_text, Fault::Fail());
    TestableEngine engine;
    Scan(engine, page);
    EXPECT_TRUE(Items(engine).empty());
}

// Fourteen empty text boxes spread over two forms and a frame.
NavmarkBrowser::Page PageOfEmptyTextBoxes() {
    // 6 boxes in the first form and 8 in the frame make 14, one more than the 13 labels, so a scan
    // of this page has to wrap round to the first label.
    NavmarkBrowser::Page page;
    ElementNode& form = page.Top().AddForm();
    for (int i = 0; i < 6; ++i) {
        form.AddInput(OLESTR("text"));
    }
    ElementNode& other = page.Top().AddForm();
    // A filled box between the empty ones shows that a box with a value uses up no label.
    other.AddInput(OLESTR("text"), OLESTR("filled"));
    ElementNode& framed = page.Top().AddFrame().AddForm();
    for (int i = 0; i < 8; ++i) {
        framed.AddInput(OLESTR("text"));
    }
    return page;
}

// Texts of the items in list order, without the box that was filled from the start. The kind is
// not looked at, so this suits pages that hold nothing but text boxes.
std::vector<WideString> TextBoxTexts(const NavmarkCpp& engine) {
    std::vector<WideString> vecTexts;
    for (const Item& item : Items(engine)) {
        if (item.strText != OLESTR("filled")) {
            vecTexts.push_back(item.strText);
        }
    }
    return vecTexts;
}

// The 13 labels of the table in their order, then the first one again for the fourteenth box.
const std::vector<WideString> kFourteenLabels{
    OLESTR("str_a"), OLESTR("str_b"), OLESTR("str_c"), OLESTR("str_d"), OLESTR("str_e"),
    OLESTR("str_f"), OLESTR("str_g"), OLESTR("str_h"), OLESTR("str_s"), OLESTR("str_q"),
    OLESTR("str_z"), OLESTR("str_x"), OLESTR("str_w"), OLESTR("str_a")};

TEST(TextBoxLabels, TableInItsOrder) {
    ASSERT_EQ(TestableEngine::LabelCount(), 13);
    std::vector<WideString> vecTable(TestableEngine::Labels().begin(),
                                     TestableEngine::Labels().end());
    EXPECT_EQ(vecTable,
              std::vector<WideString>(kFourteenLabels.begin(), kFourteenLabels.begin() + 13));
}

TEST(TextBoxLabels, HandedOutInTurnAndWrittenIntoTheFields) {
    NavmarkBrowser::Page page = PageOfEmptyTextBoxes();
    TestableEngine engine;
    Scan(engine, page);
    EXPECT_EQ(TextBoxTexts(engine), kFourteenLabels);
    // The loop below indexes 14 records, so a wrong count has to end the test here. The filled box
    // must not add a fifteenth.
    ASSERT_EQ(page.WrittenValues().size(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(page.WrittenValues()[i].strValue, kFourteenLabels[i]);
        EXPECT_EQ(page.WrittenValues()[i].pElement->optValue, kFourteenLabels[i]);
    }
}

TEST(TextBoxLabels, SecondScanOfTheSamePageFindsThemFilled) {
    NavmarkBrowser::Page page = PageOfEmptyTextBoxes();
    TestableEngine engine;
    Scan(engine, page);
    // Without this the 14 writes of the first scan would still be in the page's records and hide
    // whether the second scan wrote anything.
    page.ClearRecords();
    Scan(engine, page);
    EXPECT_EQ(TextBoxTexts(engine), kFourteenLabels);
    EXPECT_TRUE(page.WrittenValues().empty());

    NavmarkBrowser::Page fresh;
    fresh.Top().AddForm().AddInput(OLESTR("text"));
    // The first scan handed out 14 labels, which leaves the index at 14 - 13 = 1, and the second
    // used none. An index reset by each scan would give "str_a" here.
    Scan(engine, fresh);
    EXPECT_EQ(TextBoxTexts(engine), std::vector<WideString>{OLESTR("str_b")})
        << "the index went on from the first scan and did not move in the second";
}

TEST(TextBoxLabels, EachEngineCountsForItself) {
    NavmarkBrowser::Page first = PageOfEmptyTextBoxes();
    NavmarkBrowser::Page second = PageOfEmptyTextBoxes();
    TestableEngine engine1;
    TestableEngine engine2;
    Scan(engine1, first);
    Scan(engine2, second);
    // The first engine has already gone past the end of the table. An index shared between engines
    // would make this list start at "str_b".
    EXPECT_EQ(TextBoxTexts(engine2), kFourteenLabels);
}

TEST(TextBoxLabels, FailedWriteStillGivesTheLabelAndAdvances) {
    NavmarkBrowser::Page page;
    ElementNode& form = page.Top().AddForm();
    form.AddInput(OLESTR("text")).faults.Set(Operation::put_value, Fault::Fail());
    form.AddInput(OLESTR("text"));
    TestableEngine engine;
    Scan(engine, page);
    // The first box keeps its label in the list although the write failed, and the next box moves
    // on to "str_b" instead of getting "str_a" again.
    EXPECT_EQ(TextBoxTexts(engine), (std::vector<WideString>{OLESTR("str_a"), OLESTR("str_b")}));
    ASSERT_EQ(page.WrittenValues().size(), 1u);
    EXPECT_EQ(page.WrittenValues()[0].strValue, OLESTR("str_b"));
}

TEST(TextBoxLabels, SubscriberFindsTheLabelAlreadyInTheField) {
    NavmarkBrowser::Page page;
    ElementNode& input = page.Top().AddForm().AddInput(OLESTR("text"));
    TestableEngine engine;
    Recorder recorder(engine);
    OptionalText seen;
    // Runs inside the scan, as the item is announced. Reading the field after the scan would not
    // show whether it was written before or after the call.
    recorder.onItem = [&](int) { seen = input.optValue; };
    Scan(engine, page);
    EXPECT_EQ(seen, OLESTR("str_a"));
}

TEST(Forms, NoScanProducesAFormItem) {
    NavmarkBrowser::Page page = PageOfEmptyTextBoxes();
    page.Top().AddForm();
    TestableEngine engine;
    Scan(engine, page);
    for (const Item& item : Items(engine)) {
        EXPECT_NE(item.kind, LinkKindEnum::Form);
    }
}

} // namespace
} // namespace EngineTest
