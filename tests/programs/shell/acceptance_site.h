// A small site of today's forms (a login form, a comment form, a search box) and the items that
// the all item set gives for it, in either browser.
#pragma once

#include "facade/link_kind.h"
#include "programs/common/scan_result.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkShellTest {

// The pieces join into one string without line breaks, so no white space stands between the
// elements. The raw form keeps the attribute quotes unescaped.
inline constexpr const char* kTodaysForms =
    R"(<!DOCTYPE html><html><body><a href="/help.html">Help</a>)"
    R"(<form method="post" action="/login">)"
    R"(<input type="email" name="email" required>)"
    R"(<input type="password" name="password" required>)"
    R"(<button>Log in</button></form>)"
    R"(<form method="post" action="/comment">)"
    R"(<textarea name="comment"></textarea>)"
    R"(<input type="radio" name="rating" value="good">)"
    R"(<input type="radio" name="rating" value="fair" checked>)"
    R"(<input type="radio" name="rating" value="poor">)"
    R"(<input type="checkbox" name="notify" value="yes">)"
    R"(<select name="topics" multiple><option value="books">Books</option>)"
    R"(<option value="films" selected>Films</option><option value="music">Music</option></select>)"
    R"(<input type="hidden" name="token" value="t1">)"
    R"(<button type="submit">Send</button></form>)"
    R"(<form action="/search"><input type="search" name="q">)"
    R"(<input type="text" name="old" disabled>)"
    R"(<button type="submit">Search</button></form></body></html>)";

// For a form's fields nMain is the form's place in the page and nSub the field's place in that
// form. The link, which is in no form, has 0 for both.
struct ExpectedField {
    NavmarkIEHelper::LinkKind kind;
    int nMain;
    int nSub;
    std::string strText;
    NavmarkCli::ItemState state;
};

// The items of kTodaysForms with --items all; a link's address is checked apart (it differs
// between a file and a served page).
inline std::vector<ExpectedField> TodaysFormsItems() {
    using NavmarkIEHelper::LinkKind;
    // The base of the other builders: only the type is set, so any further property a scan reports
    // makes the comparison fail.
    const auto field = [](std::string strType) {
        NavmarkCli::ItemState state;
        state.optInputType = std::move(strType);
        return state;
    };
    const auto textBox = [&](std::string strType, bool bRequired, bool bDisabled = false) {
        NavmarkCli::ItemState state = field(std::move(strType));
        // An empty box has a value, the empty string; buttons have none at all, which is a
        // different state.
        state.optValue = "";
        state.bTypable = true;
        state.bRequired = bRequired;
        state.bDisabled = bDisabled;
        return state;
    };
    const auto radio = [&](bool bChecked) {
        NavmarkCli::ItemState state = field("radio");
        // Set either way: an unchecked button holds false, while items that can't be checked leave
        // this unset.
        state.optChecked = bChecked;
        state.optGroup = "rating";
        return state;
    };
    NavmarkCli::ItemState checkBox = field("checkbox");
    checkBox.optChecked = false;
    // This is the type the DOM gives a select with the multiple attribute; a plain one would be
    // select-one.
    NavmarkCli::ItemState list = field("select-multiple");
    // The chosen option is given by its shown text, Films, not by its value, films.
    list.optChosen = std::vector<std::string>{"Films"};
    // Text boxes take the letters a to e through all three forms, while radio buttons and the
    // check box are named after their value, as in rb_good. In the second form Send has index 10
    // after the list's 5: the three options and the hidden input take up 6 to 9 but give no items.
    // The disabled box is listed like the others.
    return {
        {LinkKind::Link, 0, 0, "Help", {}},
        {LinkKind::TextBox, 0, 0, "str_a", textBox("email", true)},
        {LinkKind::TextBox, 0, 1, "str_b", textBox("password", true)},
        {LinkKind::Button, 0, 2, "Log in", field("submit")},
        {LinkKind::TextBox, 1, 0, "str_c", textBox("textarea", false)},
        {LinkKind::RadioButton, 1, 1, "rb_good", radio(false)},
        {LinkKind::RadioButton, 1, 2, "rb_fair", radio(true)},
        {LinkKind::RadioButton, 1, 3, "rb_poor", radio(false)},
        {LinkKind::CheckBox, 1, 4, "cb_yes", checkBox},
        {LinkKind::ComboBox, 1, 5, "Films", list},
        {LinkKind::Button, 1, 10, "Send", field("submit")},
        {LinkKind::TextBox, 2, 0, "str_d", textBox("search", false)},
        {LinkKind::TextBox, 2, 1, "str_e", textBox("text", false, true)},
        {LinkKind::Button, 2, 2, "Search", field("submit")},
    };
}

// Compares a scan's items with TodaysFormsItems; the link's address must end in /help.html.
inline void ExpectTodaysFormsItems(const std::vector<NavmarkCli::ScannedItem>& vecItems) {
    const std::vector<ExpectedField> vecExpected = TodaysFormsItems();
    // A different count ends the comparison here, as the loop below uses one index for both lists.
    // It ends this function only; the calling test goes on.
    ASSERT_EQ(vecItems.size(), vecExpected.size());
    for (std::size_t i = 0; i < vecItems.size(); ++i) {
        const NavmarkCli::ScannedItem& item = vecItems[i];
        const ExpectedField& expected = vecExpected[i];
        // Adds the item's place and text to each failure below, which otherwise would name only a
        // line in the loop.
        SCOPED_TRACE("item " + std::to_string(i) + " " + item.strText);
        EXPECT_EQ(item.kind, expected.kind);
        // The site has no frames, so everything is in the first document.
        EXPECT_EQ(item.nDocIndex, 0);
        EXPECT_EQ(item.nMainIndex, expected.nMain);
        EXPECT_EQ(item.nSubIndex, expected.nSub);
        EXPECT_EQ(item.strText, expected.strText);
        // A copy, as the address is taken out of it below while the caller's items stay as they
        // are.
        NavmarkCli::ItemState state = item.state;
        // The link is the first item. The others expect no address, so one that turned up there
        // would fail the comparison.
        if (i == 0) {
            ASSERT_TRUE(state.optAddress);
            EXPECT_TRUE(state.optAddress->ends_with("/help.html")) << *state.optAddress;
            // With the address gone, the rest of the link's state must equal the empty state
            // expected for it.
            state.optAddress.reset();
        }
        // The states are compared as a whole, so the message spells out the fields to show which
        // one differs; an unset text appears as a dash.
        EXPECT_TRUE(state == expected.state)
            << "type " << state.optInputType.value_or("-") << ", value "
            << state.optValue.value_or("-") << ", checked " << state.optChecked.value_or(false)
            << ", group " << state.optGroup.value_or("-") << ", disabled " << state.bDisabled
            << ", required " << state.bRequired << ", typable " << state.bTypable;
    }
}

} // namespace NavmarkShellTest
