/*
 * Maps an item kind to the fixed name printed for it. The views point to string literals, so they
 * stay valid for the whole run.
 */
#include "cli/item_kinds.h"

namespace NavmarkCli {

std::string_view KindName(NavmarkIEHelper::LinkKind kind) {
    using NavmarkIEHelper::LinkKind;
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
    // Reached by a value that matches no case, such as a number cast to LinkKind; the caller still
    // gets a printable name.
    return "Unknown";
}

} // namespace NavmarkCli
