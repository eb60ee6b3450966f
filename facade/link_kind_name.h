// The names of the item kinds as the code spells them ("Link", "RadioButton"), for tools and
// messages.
#pragma once

#include "facade/link_kind.h"

#include <string_view>

namespace NavmarkIEHelper {

// "?" for a value that is no kind.
constexpr std::string_view LinkKindName(LinkKind kind) {
    switch (kind) {
    case LinkKind::Link:
        return "Link";
    case LinkKind::Ref:
        return "Ref";
    case LinkKind::Applet:
        return "Applet";
    case LinkKind::Form:
        return "Form";
    case LinkKind::Button:
        return "Button";
    case LinkKind::TextBox:
        return "TextBox";
    case LinkKind::CheckBox:
        return "CheckBox";
    case LinkKind::RadioButton:
        return "RadioButton";
    case LinkKind::Image:
        return "Image";
    case LinkKind::ComboBox:
        return "ComboBox";
    case LinkKind::Embed:
        return "Embed";
    }
    return "?";
}

} // namespace NavmarkIEHelper
