#include "browser/text/ascii.h"

#include <algorithm>

namespace NavmarkBrowser {

std::string AsciiLower(std::string_view str) {
    std::string strLower(str);
    std::transform(strLower.begin(), strLower.end(), strLower.begin(), AsciiLowerChar);
    return strLower;
}

std::string_view TrimAsciiWhitespace(std::string_view str) {
    while (!str.empty() && IsAsciiWhitespace(str.front())) {
        str.remove_prefix(1);
    }
    while (!str.empty() && IsAsciiWhitespace(str.back())) {
        str.remove_suffix(1);
    }
    return str;
}

} // namespace NavmarkBrowser
