// The names of the item kinds as the code spells them ("Link", "RadioButton"), for tools and
// messages.
#pragma once

#include "engine/link_info.h"

#include <string_view>

namespace NavmarkEngine {

// "?" for a value that is no kind.
constexpr std::string_view LinkKindName(LinkKindEnum kind) {
    switch (kind) {
    case LinkKindEnum::Link:
        return "Link";
    case LinkKindEnum::Ref:
        return "Ref";
    case LinkKindEnum::Applet:
        return "Applet";
    case LinkKindEnum::Form:
        return "Form";
    case LinkKindEnum::Button:
        return "Button";
    case LinkKindEnum::TextBox:
        return "TextBox";
    case LinkKindEnum::CheckBox:
        return "CheckBox";
    case LinkKindEnum::RadioButton:
        return "RadioButton";
    case LinkKindEnum::Image:
        return "Image";
    case LinkKindEnum::ComboBox:
        return "ComboBox";
    case LinkKindEnum::Embed:
        return "Embed";
    }
    return "?";
}

} // namespace NavmarkEngine
