/*
 * Converts between UTF-8 and UTF-16 with utf8cpp, replacing malformed input first, because
 * utf8to16() and utf16to8() throw on it.
 */
#include "browser/chromium/text_conversion.h"

#include <iterator>
#include <utf8.h>

namespace NavmarkChromium {

WideString WideFromUtf8(std::string_view str) {
    std::string strValid;
    utf8::replace_invalid(str.begin(), str.end(), std::back_inserter(strValid));
    WideString wstr;
    // UTF-16 never needs more units than UTF-8 needs bytes, so this capacity is enough.
    wstr.reserve(strValid.size());
    utf8::utf8to16(strValid.begin(), strValid.end(), std::back_inserter(wstr));
    return wstr;
}

std::string Utf8FromWide(WideStringView wstr) {
    WideString wstrPaired;
    wstrPaired.reserve(wstr.size());
    for (std::size_t i = 0; i < wstr.size(); ++i) {
        const char16_t c = wstr[i];
        const bool bHigh = c >= 0xD800 && c <= 0xDBFF;
        const bool bLow = c >= 0xDC00 && c <= 0xDFFF;
        // D83D DE00 is copied as a pair, while D83D 0041 becomes FFFD 0041. A high surrogate that
        // ends the string fails the bound check and is replaced too.
        if (bHigh && i + 1 < wstr.size() && wstr[i + 1] >= 0xDC00 && wstr[i + 1] <= 0xDFFF) {
            wstrPaired.push_back(c);
            wstrPaired.push_back(wstr[++i]);
        } else if (bHigh || bLow) {
            wstrPaired.push_back(u'\uFFFD');
        } else {
            wstrPaired.push_back(c);
        }
    }
    std::string str;
    str.reserve(wstrPaired.size());
    utf8::utf16to8(wstrPaired.begin(), wstrPaired.end(), std::back_inserter(str));
    return str;
}

} // namespace NavmarkChromium
