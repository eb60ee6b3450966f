#include "browser/html/field_color.h"

#include "browser/text/ascii.h"

#include <algorithm>
#include <array>

namespace NavmarkBrowser {

namespace {

struct NamedColor {
    std::string_view strName;
    std::string_view strHex;
};

// The CSS colour keywords, in alphabetical order.
constexpr std::array kNamedColors{NamedColor{"aliceblue", "#f0f8ff"},
                                  NamedColor{"antiquewhite", "#faebd7"},
                                  NamedColor{"aqua", "#00ffff"},
                                  NamedColor{"aquamarine", "#7fffd4"},
                                  NamedColor{"azure", "#f0ffff"},
                                  NamedColor{"beige", "#f5f5dc"},
                                  NamedColor{"bisque", "#ffe4c4"},
                                  NamedColor{"black", "#000000"},
                                  NamedColor{"blanchedalmond", "#ffebcd"},
                                  NamedColor{"blue", "#0000ff"},
                                  NamedColor{"blueviolet", "#8a2be2"},
                                  NamedColor{"brown", "#a52a2a"},
                                  NamedColor{"burlywood", "#deb887"},
                                  NamedColor{"cadetblue", "#5f9ea0"},
                                  NamedColor{"chartreuse", "#7fff00"},
                                  NamedColor{"chocolate", "#d2691e"},
                                  NamedColor{"coral", "#ff7f50"},
                                  NamedColor{"cornflowerblue", "#6495ed"},
                                  NamedColor{"cornsilk", "#fff8dc"},
                                  NamedColor{"crimson", "#dc143c"},
                                  NamedColor{"cyan", "#00ffff"},
                                  NamedColor{"darkblue", "#00008b"},
                                  NamedColor{"darkcyan", "#008b8b"},
                                  NamedColor{"darkgoldenrod", "#b8860b"},
                                  NamedColor{"darkgray", "#a9a9a9"},
                                  NamedColor{"darkgreen", "#006400"},
                                  NamedColor{"darkgrey", "#a9a9a9"},
                                  NamedColor{"darkkhaki", "#bdb76b"},
                                  NamedColor{"darkmagenta", "#8b008b"},
                                  NamedColor{"darkolivegreen", "#556b2f"},
                                  NamedColor{"darkorange", "#ff8c00"},
                                  NamedColor{"darkorchid", "#9932cc"},
                                  NamedColor{"darkred", "#8b0000"},
                                  NamedColor{"darksalmon", "#e9967a"},
                                  NamedColor{"darkseagreen", "#8fbc8f"},
                                  NamedColor{"darkslateblue", "#483d8b"},
                                  NamedColor{"darkslategray", "#2f4f4f"},
                                  NamedColor{"darkslategrey", "#2f4f4f"},
                                  NamedColor{"darkturquoise", "#00ced1"},
                                  NamedColor{"darkviolet", "#9400d3"},
                                  NamedColor{"deeppink", "#ff1493"},
                                  NamedColor{"deepskyblue", "#00bfff"},
                                  NamedColor{"dimgray", "#696969"},
                                  NamedColor{"dimgrey", "#696969"},
                                  NamedColor{"dodgerblue", "#1e90ff"},
                                  NamedColor{"firebrick", "#b22222"},
                                  NamedColor{"floralwhite", "#fffaf0"},
                                  NamedColor{"forestgreen", "#228b22"},
                                  NamedColor{"fuchsia", "#ff00ff"},
                                  NamedColor{"gainsboro", "#dcdcdc"},
                                  NamedColor{"ghostwhite", "#f8f8ff"},
                                  NamedColor{"gold", "#ffd700"},
                                  NamedColor{"goldenrod", "#daa520"},
                                  NamedColor{"gray", "#808080"},
                                  NamedColor{"green", "#008000"},
                                  NamedColor{"greenyellow", "#adff2f"},
                                  NamedColor{"grey", "#808080"},
                                  NamedColor{"honeydew", "#f0fff0"},
                                  NamedColor{"hotpink", "#ff69b4"},
                                  NamedColor{"indianred", "#cd5c5c"},
                                  NamedColor{"indigo", "#4b0082"},
                                  NamedColor{"ivory", "#fffff0"},
                                  NamedColor{"khaki", "#f0e68c"},
                                  NamedColor{"lavender", "#e6e6fa"},
                                  NamedColor{"lavenderblush", "#fff0f5"},
                                  NamedColor{"lawngreen", "#7cfc00"},
                                  NamedColor{"lemonchiffon", "#fffacd"},
                                  NamedColor{"lightblue", "#add8e6"},
                                  NamedColor{"lightcoral", "#f08080"},
                                  NamedColor{"lightcyan", "#e0ffff"},
                                  NamedColor{"lightgoldenrodyellow", "#fafad2"},
                                  NamedColor{"lightgray", "#d3d3d3"},
                                  NamedColor{"lightgreen", "#90ee90"},
                                  NamedColor{"lightgrey", "#d3d3d3"},
                                  NamedColor{"lightpink", "#ffb6c1"},
                                  NamedColor{"lightsalmon", "#ffa07a"},
                                  NamedColor{"lightseagreen", "#20b2aa"},
                                  NamedColor{"lightskyblue", "#87cefa"},
                                  NamedColor{"lightslategray", "#778899"},
                                  NamedColor{"lightslategrey", "#778899"},
                                  NamedColor{"lightsteelblue", "#b0c4de"},
                                  NamedColor{"lightyellow", "#ffffe0"},
                                  NamedColor{"lime", "#00ff00"},
                                  NamedColor{"limegreen", "#32cd32"},
                                  NamedColor{"linen", "#faf0e6"},
                                  NamedColor{"magenta", "#ff00ff"},
                                  NamedColor{"maroon", "#800000"},
                                  NamedColor{"mediumaquamarine", "#66cdaa"},
                                  NamedColor{"mediumblue", "#0000cd"},
                                  NamedColor{"mediumorchid", "#ba55d3"},
                                  NamedColor{"mediumpurple", "#9370db"},
                                  NamedColor{"mediumseagreen", "#3cb371"},
                                  NamedColor{"mediumslateblue", "#7b68ee"},
                                  NamedColor{"mediumspringgreen", "#00fa9a"},
                                  NamedColor{"mediumturquoise", "#48d1cc"},
                                  NamedColor{"mediumvioletred", "#c71585"},
                                  NamedColor{"midnightblue", "#191970"},
                                  NamedColor{"mintcream", "#f5fffa"},
                                  NamedColor{"mistyrose", "#ffe4e1"},
                                  NamedColor{"moccasin", "#ffe4b5"},
                                  NamedColor{"navajowhite", "#ffdead"},
                                  NamedColor{"navy", "#000080"},
                                  NamedColor{"oldlace", "#fdf5e6"},
                                  NamedColor{"olive", "#808000"},
                                  NamedColor{"olivedrab", "#6b8e23"},
                                  NamedColor{"orange", "#ffa500"},
                                  NamedColor{"orangered", "#ff4500"},
                                  NamedColor{"orchid", "#da70d6"},
                                  NamedColor{"palegoldenrod", "#eee8aa"},
                                  NamedColor{"palegreen", "#98fb98"},
                                  NamedColor{"paleturquoise", "#afeeee"},
                                  NamedColor{"palevioletred", "#db7093"},
                                  NamedColor{"papayawhip", "#ffefd5"},
                                  NamedColor{"peachpuff", "#ffdab9"},
                                  NamedColor{"peru", "#cd853f"},
                                  NamedColor{"pink", "#ffc0cb"},
                                  NamedColor{"plum", "#dda0dd"},
                                  NamedColor{"powderblue", "#b0e0e6"},
                                  NamedColor{"purple", "#800080"},
                                  NamedColor{"rebeccapurple", "#663399"},
                                  NamedColor{"red", "#ff0000"},
                                  NamedColor{"rosybrown", "#bc8f8f"},
                                  NamedColor{"royalblue", "#4169e1"},
                                  NamedColor{"saddlebrown", "#8b4513"},
                                  NamedColor{"salmon", "#fa8072"},
                                  NamedColor{"sandybrown", "#f4a460"},
                                  NamedColor{"seagreen", "#2e8b57"},
                                  NamedColor{"seashell", "#fff5ee"},
                                  NamedColor{"sienna", "#a0522d"},
                                  NamedColor{"silver", "#c0c0c0"},
                                  NamedColor{"skyblue", "#87ceeb"},
                                  NamedColor{"slateblue", "#6a5acd"},
                                  NamedColor{"slategray", "#708090"},
                                  NamedColor{"slategrey", "#708090"},
                                  NamedColor{"snow", "#fffafa"},
                                  NamedColor{"springgreen", "#00ff7f"},
                                  NamedColor{"steelblue", "#4682b4"},
                                  NamedColor{"tan", "#d2b48c"},
                                  NamedColor{"teal", "#008080"},
                                  NamedColor{"thistle", "#d8bfd8"},
                                  NamedColor{"tomato", "#ff6347"},
                                  NamedColor{"transparent", "#000000"},
                                  NamedColor{"turquoise", "#40e0d0"},
                                  NamedColor{"violet", "#ee82ee"},
                                  NamedColor{"wheat", "#f5deb3"},
                                  NamedColor{"white", "#ffffff"},
                                  NamedColor{"whitesmoke", "#f5f5f5"},
                                  NamedColor{"yellow", "#ffff00"},
                                  NamedColor{"yellowgreen", "#9acd32"}};

bool IsHexDigit(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f');
}

} // namespace

std::optional<std::string> FieldColor(std::string_view str) {
    while (!str.empty() && str.front() == ' ') {
        str.remove_prefix(1);
    }
    while (!str.empty() && str.back() == ' ') {
        str.remove_suffix(1);
    }
    const std::string strLower = AsciiLower(str);
    if (strLower.starts_with('#')) {
        const std::string_view strDigits = std::string_view(strLower).substr(1);
        if (!std::all_of(strDigits.begin(), strDigits.end(), IsHexDigit)) {
            return std::nullopt;
        }
        switch (strDigits.size()) {
        case 3:
        case 4:
            return std::string{'#',          strDigits[0], strDigits[0], strDigits[1],
                               strDigits[1], strDigits[2], strDigits[2]};
        case 6:
        case 8:
            return "#" + std::string(strDigits.substr(0, 6));
        default:
            return std::nullopt;
        }
    }
    const auto it = std::lower_bound(kNamedColors.begin(), kNamedColors.end(), strLower,
                                     [](const NamedColor& color, const std::string& strName) {
                                         return color.strName < strName;
                                     });
    if (it == kNamedColors.end() || it->strName != strLower) {
        return std::nullopt;
    }
    return std::string(it->strHex);
}

} // namespace NavmarkBrowser
