// The one table of which form element gives an item, and of which kind: the classic rule that
// the engine's form collector follows (exact, case-sensitive types as the browser reports
// them) and the rule of today's controls that the tools follow.
#include "com/item_rules.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

using NavmarkItems::FieldKind;

struct ClassicCase {
    std::u16string_view strReportedType;
    FieldKind kind;
};

class ClassicRule : public testing::TestWithParam<ClassicCase> {};

TEST_P(ClassicRule, GivesTheKindOfTheReportedType) {
    EXPECT_EQ(NavmarkItems::ClassicInputKind(GetParam().strReportedType), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ClassicRule,
    testing::Values(
        ClassicCase{u"text", FieldKind::TextBox}, ClassicCase{u"reset", FieldKind::Button},
        ClassicCase{u"button", FieldKind::Button}, ClassicCase{u"submit", FieldKind::Button},
        ClassicCase{u"checkbox", FieldKind::CheckBox},
        ClassicCase{u"radio", FieldKind::RadioButton}, ClassicCase{u"image", FieldKind::Image},
        // Exact comparisons: no other letter case, no blanks, no other type.
        ClassicCase{u"Text", FieldKind::None}, ClassicCase{u"text ", FieldKind::None},
        ClassicCase{u"password", FieldKind::None}, ClassicCase{u"hidden", FieldKind::None},
        ClassicCase{u"file", FieldKind::None}, ClassicCase{u"email", FieldKind::None},
        ClassicCase{u"", FieldKind::None}));

struct TypeCase {
    std::string_view strLowerAttribute;
    std::string_view strClassic; // what the modelled browser reports
    std::string_view strToday;   // what today's browsers report
};

class InputTypes : public testing::TestWithParam<TypeCase> {};

TEST_P(InputTypes, ReadAsEachBrowserReadsThem) {
    EXPECT_EQ(NavmarkItems::ClassicInputType(GetParam().strLowerAttribute), GetParam().strClassic);
    EXPECT_EQ(NavmarkItems::InputType(GetParam().strLowerAttribute), GetParam().strToday);
}

INSTANTIATE_TEST_SUITE_P(
    Types, InputTypes,
    testing::Values(TypeCase{"text", "text", "text"}, TypeCase{"email", "text", "email"},
                    TypeCase{"search", "text", "search"},
                    TypeCase{"password", "password", "password"},
                    TypeCase{"datetime-local", "text", "datetime-local"},
                    TypeCase{"hidden", "hidden", "hidden"}, TypeCase{"file", "file", "file"},
                    TypeCase{"frobnicate", "text", "text"}, TypeCase{"", "text", "text"}));

struct ControlCase {
    std::u16string_view strTag;
    std::u16string_view strType;
    FieldKind kind;
    bool bTypable;
};

class ControlRule : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlRule, GivesEveryControlItsKind) {
    const auto controlClass = NavmarkItems::ClassOfControl(GetParam().strTag, GetParam().strType);
    EXPECT_EQ(controlClass.kind, GetParam().kind);
    EXPECT_EQ(controlClass.bTypable, GetParam().bTypable);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlRule,
    testing::Values(ControlCase{u"INPUT", u"text", FieldKind::TextBox, true},
                    ControlCase{u"INPUT", u"email", FieldKind::TextBox, true},
                    ControlCase{u"INPUT", u"password", FieldKind::TextBox, true},
                    ControlCase{u"INPUT", u"number", FieldKind::TextBox, true},
                    ControlCase{u"INPUT", u"date", FieldKind::TextBox, true},
                    ControlCase{u"INPUT", u"file", FieldKind::TextBox, false},
                    ControlCase{u"INPUT", u"hidden", FieldKind::None, false},
                    ControlCase{u"INPUT", u"checkbox", FieldKind::CheckBox, false},
                    ControlCase{u"INPUT", u"radio", FieldKind::RadioButton, false},
                    ControlCase{u"INPUT", u"submit", FieldKind::Button, false},
                    ControlCase{u"INPUT", u"image", FieldKind::Image, false},
                    ControlCase{u"INPUT", u"", FieldKind::TextBox, true},
                    ControlCase{u"TEXTAREA", u"textarea", FieldKind::TextBox, true},
                    ControlCase{u"BUTTON", u"reset", FieldKind::Button, false},
                    ControlCase{u"SELECT", u"select-multiple", FieldKind::ComboBox, false},
                    ControlCase{u"DIV", u"", FieldKind::None, false},
                    ControlCase{u"OPTION", u"", FieldKind::None, false}));

TEST(ItemRules, TheScriptsTableHoldsEveryRule) {
    const std::string strTable = NavmarkItems::ScriptRuleTable();
    EXPECT_NE(strTable.find("classicTypes: ['text', 'password'"), std::string::npos) << strTable;
    EXPECT_NE(strTable.find("'hidden': [-1, false]"), std::string::npos) << strTable;
    EXPECT_NE(strTable.find("TEXTAREA: [5, true]"), std::string::npos) << strTable;
}

} // namespace
