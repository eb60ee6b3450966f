/*
 * Converts text between UTF-8 and UTF-16 in two passes each way. The first pass replaces what is
 * malformed with U+FFFD, because the utf8 library's checked converters throw on bad input; the
 * second pass converts. Malformed text therefore costs single characters, not the whole string.
 */
#include "browser/html/wide_text.h"

#include <iterator>
#include <utf8.h>

namespace NavmarkBrowser {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsHighSurrogate(char16_t ch) {
    return ch >= 0xD800 && ch <= 0xDBFF;
}
bool IsLowSurrogate(char16_t ch) {
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// The text with every surrogate that is not part of a pair replaced, so that the converter
// accepts it.
std::u16string PairedSurrogatesOnly(WideStringView wstr) {
    std::u16string strPaired;
    strPaired.reserve(wstr.size());
    for (std::size_t i = 0; i < wstr.size(); ++i) {
        const char16_t ch = wstr[i];
        // The bounds test keeps a high surrogate at the very end from reading past the text. D83D
        // DE00 is kept as a pair, while D83D 0041 becomes FFFD 0041.
        if (IsHighSurrogate(ch) && i + 1 < wstr.size() && IsLowSurrogate(wstr[i + 1])) {
            strPaired.push_back(ch);
            strPaired.push_back(wstr[++i]);
        } else if (IsHighSurrogate(ch) || IsLowSurrogate(ch)) {
            strPaired.push_back(kReplacement);
        } else {
            strPaired.push_back(ch);
        }
    }
    return strPaired;
}

} // namespace

WideString WideFromUtf8(std::string_view str) {
    std::string strValid;
    strValid.reserve(str.size());
    utf8::replace_invalid(str.begin(), str.end(), std::back_inserter(strValid));
    WideString wstr;
    // Enough for any result: one UTF-8 byte gives at most one UTF-16 unit, and four bytes give
    // two.
    wstr.reserve(strValid.size());
    utf8::utf8to16(strValid.begin(), strValid.end(), std::back_inserter(wstr));
    return wstr;
}

std::string Utf8FromWide(WideStringView wstr) {
    const std::u16string strPaired = PairedSurrogatesOnly(wstr);
    std::string str;
    str.reserve(strPaired.size());
    utf8::utf16to8(strPaired.begin(), strPaired.end(), std::back_inserter(str));
    return str;
}

} // namespace NavmarkBrowser
