// The kind of an item, with the same numbers as the engine's own kinds.
#pragma once

#include <cstdint>

namespace NavmarkIEHelper {

enum class LinkKind : std::int32_t {
    Link = 0,
    Ref = 1,
    Applet = 2,
    Form = 3,
    Button = 4,
    TextBox = 5,
    CheckBox = 6,
    RadioButton = 7,
    Image = 8,
    ComboBox = 9,
    Embed = 10,
};

} // namespace NavmarkIEHelper
