// Which elements of a form are items, and of which kind: the one table that the engine's form
// collector, the browsers (the HTML loader and the live browser's page script) and the tools
// read. Two item sets share it:
//
// - classic: the input types that the modelled browser reports (it reports "text" for every
//   type it does not know), compared exactly, in the table's order, and drop-down lists; the
//   first radio button of a form only;
// - all: every control a user can act on, by the type that today's browsers give it (the
//   HTML standard's input types, any other reading as "text"), textareas, buttons of every
//   type and every select; every radio button. Hidden inputs are never items.
//
// Standard library only, so that every layer may include it. Kind numbers are the item kinds'.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace NavmarkItems {

enum class ItemSet { Classic, All };

// The kind of item a form element gives, by the item kinds' numbers; None: no item.
enum class FieldKind : int {
    None = -1,
    Button = 4,
    TextBox = 5,
    CheckBox = 6,
    RadioButton = 7,
    Image = 8,
    ComboBox = 9,
};

// The labels that the scan gives text boxes without a value, in the order it hands them out.
inline constexpr std::array<std::string_view, 13> kTextBoxLabels{
    "str_a", "str_b", "str_c", "str_d", "str_e", "str_f", "str_g",
    "str_h", "str_s", "str_q", "str_z", "str_x", "str_w"};

// The classic item set's input types, in the order they are compared, with their kinds.
struct ClassicInputRule {
    std::string_view strType;
    FieldKind kind;
};
inline constexpr std::array<ClassicInputRule, 7> kClassicInputRules{{
    {"text", FieldKind::TextBox},
    {"reset", FieldKind::Button},
    {"button", FieldKind::Button},
    {"submit", FieldKind::Button},
    {"checkbox", FieldKind::CheckBox},
    {"radio", FieldKind::RadioButton},
    {"image", FieldKind::Image},
}};

// The input types that the modelled browser knows; it reports every other type as "text".
inline constexpr std::array<std::string_view, 10> kClassicInputTypes{
    "text",  "password", "checkbox", "radio", "submit",
    "reset", "file",     "hidden",   "image", "button"};

// Today's input types (the HTML standard's; every other type reads as "text") and the kind of
// item each gives in the all item set.
struct InputRule {
    std::string_view strType;
    FieldKind kind;
    bool bTypable; // text typed into it becomes its value
};
inline constexpr std::array<InputRule, 22> kInputRules{{
    {"text", FieldKind::TextBox, true},       {"search", FieldKind::TextBox, true},
    {"email", FieldKind::TextBox, true},      {"url", FieldKind::TextBox, true},
    {"tel", FieldKind::TextBox, true},        {"password", FieldKind::TextBox, true},
    {"number", FieldKind::TextBox, true},     {"date", FieldKind::TextBox, true},
    {"month", FieldKind::TextBox, true},      {"week", FieldKind::TextBox, true},
    {"time", FieldKind::TextBox, true},       {"datetime-local", FieldKind::TextBox, true},
    {"range", FieldKind::TextBox, true},      {"color", FieldKind::TextBox, true},
    {"file", FieldKind::TextBox, false},      {"checkbox", FieldKind::CheckBox, false},
    {"radio", FieldKind::RadioButton, false}, {"submit", FieldKind::Button, false},
    {"reset", FieldKind::Button, false},      {"button", FieldKind::Button, false},
    {"image", FieldKind::Image, false},       {"hidden", FieldKind::None, false},
}};

// The other controls of the all item set, by their upper-case tag name (an INPUT goes by its
// type above).
struct ControlRule {
    std::string_view strTag;
    FieldKind kind;
    bool bTypable;
};
inline constexpr std::array<ControlRule, 3> kControlRules{{
    {"TEXTAREA", FieldKind::TextBox, true},
    {"BUTTON", FieldKind::Button, false},
    {"SELECT", FieldKind::ComboBox, false},
}};

// Whether a string of any character type equals an ASCII one: exact, case-sensitive, over the
// whole string.
template <class Char>
constexpr bool EqualsAscii(std::basic_string_view<Char> str, std::string_view strAscii) {
    if (str.size() != strAscii.size()) {
        return false;
    }
    for (std::size_t i = 0; i < str.size(); ++i) {
        if (str[i] != static_cast<Char>(static_cast<unsigned char>(strAscii[i]))) {
            return false;
        }
    }
    return true;
}

// The classic kind of an input whose reported type is strType; None for every other type.
template <class Char>
constexpr FieldKind ClassicInputKind(std::basic_string_view<Char> strType) {
    for (const ClassicInputRule& rule : kClassicInputRules) {
        if (EqualsAscii(strType, rule.strType)) {
            return rule.kind;
        }
    }
    return FieldKind::None;
}

// The type that the modelled browser reports for an input whose type attribute, in lower
// case, is strLowerType.
constexpr std::string_view ClassicInputType(std::string_view strLowerType) {
    for (const std::string_view strKnown : kClassicInputTypes) {
        if (strLowerType == strKnown) {
            return strKnown;
        }
    }
    return "text";
}

// The type that today's browsers give an input whose type attribute, in lower case, is
// strLowerType.
constexpr std::string_view InputType(std::string_view strLowerType) {
    for (const InputRule& rule : kInputRules) {
        if (strLowerType == rule.strType) {
            return rule.strType;
        }
    }
    return "text";
}

// What a control of the all item set is: its kind and whether it takes typed text.
struct ControlClass {
    FieldKind kind = FieldKind::None;
    bool bTypable = false;
};

// The all item set's class of an element by its upper-case tag name and, for an INPUT, its
// type (as InputType gives it).
template <class Char>
constexpr ControlClass ClassOfControl(std::basic_string_view<Char> strTag,
                                      std::basic_string_view<Char> strType) {
    if (EqualsAscii(strTag, "INPUT")) {
        for (const InputRule& rule : kInputRules) {
            if (EqualsAscii(strType, rule.strType)) {
                return {rule.kind, rule.bTypable};
            }
        }
        return {FieldKind::TextBox, true};
    }
    for (const ControlRule& rule : kControlRules) {
        if (EqualsAscii(strTag, rule.strTag)) {
            return {rule.kind, rule.bTypable};
        }
    }
    return {};
}

// The same table for the page's scripts, as a JavaScript expression: {classicTypes: [...],
// classic: {type: kind}, inputs: {type: [kind, typable]}, controls: {TAG: [kind, typable]}},
// kinds by their numbers (-1: no item).
inline std::string ScriptRuleTable() {
    const auto quoted = [](std::string_view str) { return "'" + std::string(str) + "'"; };
    std::string str = "{classicTypes: [";
    for (std::size_t i = 0; i < kClassicInputTypes.size(); ++i) {
        str += (i == 0 ? "" : ", ") + quoted(kClassicInputTypes[i]);
    }
    str += "], classic: {";
    for (std::size_t i = 0; i < kClassicInputRules.size(); ++i) {
        str += (i == 0 ? "" : ", ") + quoted(kClassicInputRules[i].strType) + ": " +
               std::to_string(static_cast<int>(kClassicInputRules[i].kind));
    }
    str += "}, inputs: {";
    for (std::size_t i = 0; i < kInputRules.size(); ++i) {
        str += (i == 0 ? "" : ", ") + quoted(kInputRules[i].strType) + ": [" +
               std::to_string(static_cast<int>(kInputRules[i].kind)) + ", " +
               (kInputRules[i].bTypable ? "true" : "false") + "]";
    }
    str += "}, controls: {";
    for (std::size_t i = 0; i < kControlRules.size(); ++i) {
        str += (i == 0 ? "" : ", ") + std::string(kControlRules[i].strTag) + ": [" +
               std::to_string(static_cast<int>(kControlRules[i].kind)) + ", " +
               (kControlRules[i].bTypable ? "true" : "false") + "]";
    }
    return str + "}}";
}

} // namespace NavmarkItems
