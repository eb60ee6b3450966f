// ASCII case and white space as the web standards define them: only the 128 ASCII characters
// change case, and white space is space, tab, line feed, form feed and carriage return.
#pragma once

#include <string>
#include <string_view>

namespace NavmarkBrowser {

constexpr char AsciiLowerChar(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

std::string AsciiLower(std::string_view str);

constexpr bool IsAsciiAlpha(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

constexpr bool IsAsciiWhitespace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r';
}

std::string_view TrimAsciiWhitespace(std::string_view str);

} // namespace NavmarkBrowser
