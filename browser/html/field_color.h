// Colours as a colour field reads them: the CSS colour keywords and hexadecimal forms, as the
// six-digit lowercase #rrggbb the field holds (any alpha left out).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NavmarkBrowser {

// The colour that str names (ASCII case aside, spaces around it allowed) as #rrggbb: #rgb,
// #rgba, #rrggbb, #rrggbbaa, or a CSS colour keyword ("transparent" is #000000); null for
// anything else (functional notations such as rgb() are not read).
std::optional<std::string> FieldColor(std::string_view str);

} // namespace NavmarkBrowser
