// Form fields: kinds by input type, text-box labels, the radio and select rules, sub indices.
#include "engine_test_support.h"

namespace EngineTest {
namespace {

using NavmarkBrowser::ElementNode;
using NavmarkBrowser::Fault;
using NavmarkBrowser::Operation;
using NavmarkBrowser::OptionalText;
using K = LinkKindEnum;

struct InputCase {
    const char* pszName;
    std::u16string strType;
    OptionalText value;
    OptionalText alt;
    std::vector<Item> expected;
};

void PrintTo(const InputCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class InputItems : public testing::TestWithParam<InputCase> {};

TEST_P(InputItems, ByExactType) {
    const InputCase& c = GetParam();
    NavmarkBrowser::Page page;
    ElementNode& form = page.Top().AddForm();
    form.AddElement(u"LABEL");
    ElementNode& input = form.AddInput(c.strType, c.value, c.alt);
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page);
    EXPECT_EQ(Items(engine), c.expected);
    EXPECT_EQ(recorder.vecProgress.size(), 3u) << "two entries and the form";
    if (c.strType != u"text") {
        EXPECT_TRUE(page.WrittenValues().empty());
        EXPECT_EQ(input.optValue, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, InputItems,
    testing::Values(
        InputCase{
            "TextWithValue", u"text", u" keep ", std::nullopt, {{K::TextBox, u" keep ", 0, 0, 1}}},
        InputCase{"TextWithEmptyValue", u"text", u"", std::nullopt, {{K::TextBox, u"", 0, 0, 1}}},
        InputCase{"TextWithoutValue",
                  u"text",
                  std::nullopt,
                  std::nullopt,
                  {{K::TextBox, u"str_a", 0, 0, 1}}},
        InputCase{"Submit", u"submit", u"Go", std::nullopt, {{K::Button, u"Go", 0, 0, 1}}},
        InputCase{"Reset", u"reset", u"", std::nullopt, {{K::Button, u"", 0, 0, 1}}},
        InputCase{"Button", u"button", u"Press", std::nullopt, {{K::Button, u"Press", 0, 0, 1}}},
        InputCase{"ButtonWithoutValue", u"button", std::nullopt, std::nullopt, {}},
        InputCase{"CheckBox", u"checkbox", u"on", std::nullopt, {{K::CheckBox, u"cb_on", 0, 0, 1}}},
        InputCase{"CheckBoxWithoutValue", u"checkbox", std::nullopt, std::nullopt, {}},
        InputCase{"Radio", u"radio", u"yes", std::nullopt, {{K::RadioButton, u"rb_yes", 0, 0, 1}}},
        InputCase{"Image", u"image", u"ignored", u"Search", {{K::Image, u"Search", 0, 0, 1}}},
        InputCase{"ImageWithoutAlt", u"image", u"v", std::nullopt, {}},
        InputCase{"UpperCaseType", u"TEXT", std::nullopt, std::nullopt, {}},
        InputCase{"MixedCaseType", u"Submit", u"Go", std::nullopt, {}},
        InputCase{"TypeWithBlank", u"text ", std::nullopt, std::nullopt, {}},
        InputCase{"Password", u"password", std::nullopt, std::nullopt, {}},
        InputCase{"Hidden", u"hidden", u"secret", std::nullopt, {}}),
    [](const auto& paramInfo) { return paramInfo.param.pszName; });

TEST(Forms, MainIndexIsTheFormSubIndexThePositionInItsAllCollection) {
    NavmarkBrowser::Page page;
    page.Top().AddLink(u"link", u"h");
    ElementNode& first = page.Top().AddForm();
    first.AddElement(u"DIV");
    first.AddInput(u"submit", u"a");
    first.AddElement(u"P");
    ElementNode& select = first.AddSelect();
    select.AddOption(u"one", true);
    ElementNode& second = page.Top().AddForm();
    second.AddInput(u"checkbox", u"c");
    page.Top().AddEmbed(u"e");
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page);
    EXPECT_EQ(Items(engine), (std::vector<Item>{{K::Link, u"link", 0, 0, 0},
                                                {K::Button, u"a", 0, 0, 1},
                                                {K::ComboBox, u"one", 0, 0, 3},
                                                {K::CheckBox, u"cb_c", 0, 1, 0},
                                                {K::Embed, u"Embed: e", 0, 0, 0}}));
    // 1 link, 4 + 1 and 1 + 1 for the forms, none for the option, 1 embed.
    EXPECT_EQ(recorder.vecProgress.size(), 9u);
}

TEST(Forms, RadioRuleOneItemPerForm) {
    NavmarkBrowser::Page page;
    ElementNode& form = page.Top().AddForm();
    form.AddInput(u"radio", std::nullopt);   // no value: skipped, flag stays clear
    form.AddInput(u"radio", u"first");       // recorded
    form.AddInput(u"radio", u"other group"); // value read and freed, not recorded
    page.Top().AddForm().AddInput(u"radio", u"second form");
    TestableEngine engine;
    Scan(engine, page);
    EXPECT_EQ(Items(engine), (std::vector<Item>{{K::RadioButton, u"rb_first", 0, 0, 1},
                                                {K::RadioButton, u"rb_second form", 0, 1, 0}}));
}

TEST(Forms, SelectRecordsTheLastSelectedOption) {
    struct SelectCase {
        std::vector<std::pair<std::u16string, bool>> vecOptions;
        std::vector<Item> expected;
    };
    for (const auto& c :
         std::vector<SelectCase>{{{{u"a", false}, {u"b", true}, {u"c", true}, {u"d", false}},
                                  {{K::ComboBox, u"c", 0, 0, 0}}},
                                 {{{u"a", false}, {u"b", false}}, {}},
                                 {{}, {}},
                                 {{{u"", true}}, {{K::ComboBox, u"", 0, 0, 0}}}}) {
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
    select.AddOption(u"held", true);
    select.AddOption(u"unreadable", true).faults.Set(Operation::get_text, Fault::Fail());
    TestableEngine engine;
    Scan(engine, page);
    EXPECT_TRUE(Items(engine).empty());
}

// Fourteen empty text boxes spread over two forms and a frame.
NavmarkBrowser::Page PageOfEmptyTextBoxes() {
    NavmarkBrowser::Page page;
    ElementNode& form = page.Top().AddForm();
    for (int i = 0; i < 6; ++i) {
        form.AddInput(u"text");
    }
    ElementNode& other = page.Top().AddForm();
    other.AddInput(u"text", u"filled");
    ElementNode& framed = page.Top().AddFrame().AddForm();
    for (int i = 0; i < 8; ++i) {
        framed.AddInput(u"text");
    }
    return page;
}

std::vector<std::u16string> TextBoxTexts(const NavmarkCpp& engine) {
    std::vector<std::u16string> vecTexts;
    for (const Item& item : Items(engine)) {
        if (item.strText != u"filled") {
            vecTexts.push_back(item.strText);
        }
    }
    return vecTexts;
}

const std::vector<std::u16string> kFourteenLabels{u"str_a", u"str_b", u"str_c", u"str_d", u"str_e",
                                                  u"str_f", u"str_g", u"str_h", u"str_s", u"str_q",
                                                  u"str_z", u"str_x", u"str_w", u"str_a"};

TEST(TextBoxLabels, TableInItsOrder) {
    ASSERT_EQ(TestableEngine::LabelCount(), 13);
    std::vector<std::u16string> vecTable(TestableEngine::Labels().begin(),
                                         TestableEngine::Labels().end());
    EXPECT_EQ(vecTable,
              std::vector<std::u16string>(kFourteenLabels.begin(), kFourteenLabels.begin() + 13));
}

TEST(TextBoxLabels, HandedOutInTurnAndWrittenIntoTheFields) {
    NavmarkBrowser::Page page = PageOfEmptyTextBoxes();
    TestableEngine engine;
    Scan(engine, page);
    EXPECT_EQ(TextBoxTexts(engine), kFourteenLabels);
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
    page.ClearRecords();
    Scan(engine, page);
    EXPECT_EQ(TextBoxTexts(engine), kFourteenLabels);
    EXPECT_TRUE(page.WrittenValues().empty());

    NavmarkBrowser::Page fresh;
    fresh.Top().AddForm().AddInput(u"text");
    Scan(engine, fresh);
    EXPECT_EQ(TextBoxTexts(engine), std::vector<std::u16string>{u"str_b"})
        << "the index went on from the first scan and did not move in the second";
}

TEST(TextBoxLabels, EachEngineCountsForItself) {
    NavmarkBrowser::Page first = PageOfEmptyTextBoxes();
    NavmarkBrowser::Page second = PageOfEmptyTextBoxes();
    TestableEngine engine1;
    TestableEngine engine2;
    Scan(engine1, first);
    Scan(engine2, second);
    EXPECT_EQ(TextBoxTexts(engine2), kFourteenLabels);
}

TEST(TextBoxLabels, FailedWriteStillGivesTheLabelAndAdvances) {
    NavmarkBrowser::Page page;
    ElementNode& form = page.Top().AddForm();
    form.AddInput(u"text").faults.Set(Operation::put_value, Fault::Fail());
    form.AddInput(u"text");
    TestableEngine engine;
    Scan(engine, page);
    EXPECT_EQ(TextBoxTexts(engine), (std::vector<std::u16string>{u"str_a", u"str_b"}));
    ASSERT_EQ(page.WrittenValues().size(), 1u);
    EXPECT_EQ(page.WrittenValues()[0].strValue, u"str_b");
}

TEST(TextBoxLabels, SubscriberFindsTheLabelAlreadyInTheField) {
    NavmarkBrowser::Page page;
    ElementNode& input = page.Top().AddForm().AddInput(u"text");
    TestableEngine engine;
    Recorder recorder(engine);
    OptionalText seen;
    recorder.onItem = [&](int) { seen = input.optValue; };
    Scan(engine, page);
    EXPECT_EQ(seen, u"str_a");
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
