// The value of an input field as the HTML standard's value sanitization algorithm of its type
// makes it from the value attribute, as a browser gives it to script and to the scanner.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NavmarkBrowser {

// The attributes of an input that its value depends on, as the page writes them (UTF-8).
struct InputValueAttributes {
    std::optional<std::string> optValue; // null: no value attribute
    std::optional<std::string> optMin;   // range
    std::optional<std::string> optMax;   // range
    std::optional<std::string> optStep;  // range
    bool bMultiple = false;              // email
};

// The field's value for the type attribute strType (ASCII letters in any case; an unknown type
// is text), or null while the field has no value: the value attribute sanitised by its type's
// rules. Text, search, tel and password lose their line breaks; url and email lose them and
// leading and trailing white space (a multiple email each address's); number, date, month,
// week, time and datetime-local become empty unless they are valid (datetime-local is written
// in its normalised form); range is a number within its bounds on its step (the middle of them
// when there is no valid one, so it always has a value); color is a lowercase #rrggbb, else
// #000000 (always a value). Other types (hidden, checkbox, buttons, ...) keep the attribute.
std::optional<std::string> SanitizedInputValue(std::string_view strType,
                                               const InputValueAttributes& attributes);

} // namespace NavmarkBrowser
