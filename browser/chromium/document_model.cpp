#include "browser/chromium/document_model.h"

#include <array>

namespace NavmarkChromium {

std::string KnownInputType(std::string_view strType) {
    static constexpr std::array<std::string_view, 10> kTypes{
        "text",  "password", "checkbox", "radio", "submit",
        "reset", "file",     "hidden",   "image", "button"};
    for (const std::string_view strKnown : kTypes) {
        if (strType == strKnown) {
            return std::string(strKnown);
        }
    }
    return "text";
}

} // namespace NavmarkChromium
