// The two item sets of navmark-scan: the classic items (the default) and every control of
// today's pages (--items all), with each item's state in --json and the TSV's last columns.
#include "cli_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

namespace {

using NavmarkCliTest::RunNavmarkScan;
using NavmarkCliTest::ScratchFolder;

// The tests below address items by fixed positions, so a control added or moved here shifts their
// numbers. The sub index counts more than the listed items: the hidden input takes 2 though
// neither set shows it, and the select at 8 is followed by its three options, so the reset button
// has 12.
constexpr const char* kPage =
    R"(<!DOCTYPE html><a href="a.html">A</a><a href="b.html"></a>)"
    R"(<form><input type="email" name="mail" required><input type="password" name="pw" value="hunter2">)"
    R"(<input type="hidden" name="token" value="t"><input name="plain" value="kept" disabled>)"
    R"(<textarea name="notes">Hello</textarea>)"
    R"(<input type="radio" name="r" value="one" checked><input type="radio" name="r" value="two">)"
    R"(<input type="checkbox" name="c">)"
    R"(<select name="s" multiple><option selected>X</option><option>Y</option>)"
    R"(<option selected>Z</option></select>)"
    R"(<button type="reset"> Clear </button><input type="submit"><input type="file" name="f">)"
    R"(</form>)";

// Scans a fresh copy of kPage on each call, so no run sees what another did. The status check is
// not fatal because ASSERT macros need a function returning void; if the output is then no JSON,
// the parse throws and the test fails.
nlohmann::json ScanJson(const std::vector<std::string>& vecOptions) {
    const ScratchFolder scratch;
    std::vector<std::string> vecArguments = vecOptions;
    vecArguments.push_back("--json");
    vecArguments.push_back(scratch.Write("page.html", kPage).string());
    const auto run = RunNavmarkScan(vecArguments);
    EXPECT_EQ(run.nExitStatus, 0) << run.strErr;
    return nlohmann::json::parse(run.strOut);
}

// Each item of the page as (kind, sub index, text): the set's members and their order.
struct SetCase {
    const char* pszName;
    std::vector<std::string> vecOptions;
    // Compared as a whole vector, so a missing, extra or misplaced item fails as much as a wrong
    // text.
    std::vector<std::tuple<std::string, int, std::string>> vecItems;
};

// The plain TESTs below share this name but not this fixture, so they have no GetParam; the
// parameterised runs are listed under Sets/ItemSetTest.
class ItemSetTest : public testing::TestWithParam<SetCase> {};

TEST_P(ItemSetTest, GivesItsItemsInDocumentOrder) {
    const nlohmann::json output = ScanJson(GetParam().vecOptions);
    std::vector<std::tuple<std::string, int, std::string>> vecItems;
    for (const auto& item : output.at("items")) {
        // A Ref's text is its address, which TheRefsTextIsItsAddressInEitherSet checks.
        const std::string strKind = item.at("kind");
        // A fixed word stands in for the address, which contains the scratch folder's path and so
        // cannot be written into the expected list.
        vecItems.emplace_back(strKind, item.at("sub_index").get<int>(),
                              strKind == "Ref" ? "ADDRESS" : item.at("text").get<std::string>());
    }
    EXPECT_EQ(vecItems, GetParam().vecItems) << output.at("items").dump();
}

// Where both sets list a control, its sub index is the same, so the classic list has gaps instead
// of its own count. The multiple select shows the difference in reading: X and Z are selected,
// classic gives only Z, all gives "X, Z". The seven bullets match the seven characters of
// "hunter2". The check box has no value attribute, so its text uses HTML's default "on", and the
// submit button without a value shows "Submit".
INSTANTIATE_TEST_SUITE_P(Sets, ItemSetTest,
                         testing::Values(
                             // Today's types read as text, the first radio button of the form only,
                             // no password, textarea or <button>; the empty box receives a label.
                             SetCase{"Classic",
                                     {},
                                     {{"Link", 0, "A"},
                                      {"Ref", 0, "ADDRESS"},
                                      {"TextBox", 0, "str_a"},
                                      {"TextBox", 3, "kept"},
                                      {"RadioButton", 5, "rb_one"},
                                      {"CheckBox", 7, "cb_on"},
                                      {"ComboBox", 8, "Z"}}},
                             SetCase{"All",
                                     {"--items", "all"},
                                     {{"Link", 0, "A"},
                                      {"Ref", 0, "ADDRESS"},
                                      {"TextBox", 0, "str_a"},
                                      {"TextBox", 1, "\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
                                      {"TextBox", 3, "kept"},
                                      {"TextBox", 4, "Hello"},
                                      {"RadioButton", 5, "rb_one"},
                                      {"RadioButton", 6, "rb_two"},
                                      {"CheckBox", 7, "cb_on"},
                                      {"ComboBox", 8, "X, Z"},
                                      {"Button", 12, "Clear"},
                                      {"Button", 13, "Submit"},
                                      {"TextBox", 14, "file: f"}}}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });

TEST(ItemSetTest, TheRefsTextIsItsAddressInEitherSet) {
    for (const std::vector<std::string>& vecOptions :
         {std::vector<std::string>{}, std::vector<std::string>{"--items", "all"}}) {
        // Held as a copy, since at() returns a reference into the temporary that ScanJson gave
        // back; a reference kept here would dangle.
        const nlohmann::json items = ScanJson(vecOptions).at("items");
        const std::string strAddress = items.at(1).at("address");
        EXPECT_TRUE(strAddress.ends_with("/b.html")) << strAddress;
        EXPECT_EQ(items.at(1).at("text"), strAddress);
        EXPECT_TRUE(items.at(0).at("address").get<std::string>().ends_with("/a.html"));
    }
}

// The two sets treat the empty email box differently: the classic scan writes a label into it, the
// other only reports the label as the item's text.
TEST(ItemSetTest, AllWritesNoLabelIntoThePage) {
    // One entry, because the email box is the only empty text box among the classic items; the
    // other one already holds "kept".
    EXPECT_EQ(ScanJson({}).at("labels_written").size(), 1u);
    const nlohmann::json output = ScanJson({"--items", "all"});
    EXPECT_TRUE(output.at("labels_written").empty());
    EXPECT_TRUE(output.at("status_texts").empty());
    // The empty box shows its label as its text, its value stays empty.
    EXPECT_EQ(output.at("items").at(2).at("text"), "str_a");
    EXPECT_EQ(output.at("items").at(2).at("value"), "");
}

TEST(ItemSetTest, JsonGivesEachFieldsState) {
    const nlohmann::json items = ScanJson({"--items", "all"}).at("items");
    // The whole object is compared, so a key that does not belong to a text box, such as checked
    // or group, fails the test too. The extra parentheses keep the commas inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(items.at(2), (nlohmann::json{{"index", 2},
                                           {"kind", "TextBox"},
                                           {"kind_value", 5},
                                           {"document", 0},
                                           {"main_index", 0},
                                           {"sub_index", 0},
                                           {"text", "str_a"},
                                           {"input_type", "email"},
                                           {"disabled", false},
                                           {"required", true},
                                           {"value", ""}}));
    // Positions in the list, not sub indexes: the two links, the email box and the password take 0
    // to 3, so the disabled box is item 4 although its sub index is 3.
    EXPECT_EQ(items.at(4).at("disabled"), true);
    EXPECT_EQ(items.at(6).at("group"), "r");
    EXPECT_EQ(items.at(6).at("checked"), true);
    EXPECT_EQ(items.at(7).at("checked"), false);
    EXPECT_EQ(items.at(8).at("checked"), false);
    EXPECT_EQ(items.at(9).at("input_type"), "select-multiple");
    // Two plain strings in braces make a JSON array; only a list of pairs that each begin with a
    // string becomes an object.
    EXPECT_EQ(items.at(9).at("chosen"), (nlohmann::json{"X", "Z"}));
    EXPECT_EQ(items.at(10).at("input_type"), "reset");
    // A link is no form field, so the key is left out instead of being written empty.
    EXPECT_FALSE(items.at(0).contains("input_type"));
}

TEST(ItemSetTest, APasswordsValueOnlyWithShowPasswords) {
    const nlohmann::json hidden = ScanJson({"--items", "all"}).at("items").at(3);
    EXPECT_EQ(hidden.at("input_type"), "password");
    // A missing key means the value is withheld; a box that is really empty has the key with an
    // empty string.
    EXPECT_FALSE(hidden.contains("value"));
    EXPECT_EQ(ScanJson({"--items", "all", "--show-passwords"}).at("items").at(3).at("value"),
              "hunter2");
}

TEST(ItemSetTest, TheTsvsLastColumnsHoldTheState) {
    const ScratchFolder scratch;
    const auto run =
        RunNavmarkScan({"--tsv", "--items", "all", scratch.Write("page.html", kPage).string()});
    ASSERT_EQ(run.nExitStatus, 0) << run.strErr;
    std::istringstream rows(run.strOut);
    std::vector<std::string> vecRows;
    for (std::string strRow; std::getline(rows, strRow);) {
        vecRows.push_back(strRow);
    }
    // One heading row and 13 items, so item n stands in row n + 1. Fatal, because the rows are
    // indexed below.
    ASSERT_EQ(vecRows.size(), 14u);
    EXPECT_EQ(vecRows[0], "index\tkind\tdocument\tmain\tsub\ttext\taddress\tinput_type\tchecked\t"
                          "disabled\trequired\tgroup\tvalue");
    // The password's value as bullets, never itself.
    EXPECT_EQ(vecRows[4], "3\tTextBox\t0\t0\t1\t\u2022\u2022\u2022\u2022\u2022\u2022\u2022\t\t"
                          "password\t\tno\tno\t\t\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    // Empty cells keep their tabs, so the columns stay aligned: the radio button has no address,
    // and its row ends with a tab because its value cell is empty.
    EXPECT_EQ(vecRows[7], "6\tRadioButton\t0\t0\t5\trb_one\t\tradio\tyes\tno\tno\tr\t");
    // Searched in the whole output, so the password may not turn up in another row or column
    // either.
    EXPECT_EQ(run.strOut.find("hunter2"), std::string::npos);
}

TEST(ItemSetTest, HelpNamesTheItemSets) {
    const auto run = RunNavmarkScan({"--help"});
    EXPECT_NE(run.strOut.find("--items"), std::string::npos);
    EXPECT_NE(run.strOut.find("classic"), std::string::npos);
    const auto bad = RunNavmarkScan({"--items", "some", "page.html"});
    // Status 2 keeps a wrong argument apart from 3, which a scan gives when its list is
    // incomplete.
    EXPECT_EQ(bad.nExitStatus, 2) << bad.strErr;
}

} // namespace
