#include "browser/text/utf_text.h"

#include <iterator>
#include <utf8.h>

namespace NavmarkText {

namespace {

constexpr OLECHAR kReplacement = OLESTR('\uFFFD');

bool IsHighSurrogate(OLECHAR ch) {
    return ch >= 0xD800 && ch <= 0xDBFF;
}
bool IsLowSurrogate(OLECHAR ch) {
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// The text with every surrogate that is not part of a pair replaced, so that the converter
// accepts it.
WideString PairedSurrogatesOnly(WideStringView wstr) {
    WideString wstrPaired;
    wstrPaired.reserve(wstr.size());
    for (std::size_t i = 0; i < wstr.size(); ++i) {
        const OLECHAR ch = wstr[i];
        if (IsHighSurrogate(ch) && i + 1 < wstr.size() && IsLowSurrogate(wstr[i + 1])) {
            wstrPaired.push_back(ch);
            wstrPaired.push_back(wstr[++i]);
        } else if (IsHighSurrogate(ch) || IsLowSurrogate(ch)) {
            wstrPaired.push_back(kReplacement);
        } else {
            wstrPaired.push_back(ch);
        }
    }
    return wstrPaired;
}

} // namespace

WideString WideFromUtf8(std::string_view str) {
    std::string strValid;
    strValid.reserve(str.size());
    utf8::replace_invalid(str.begin(), str.end(), std::back_inserter(strValid));
    WideString wstr;
    wstr.reserve(strValid.size());
    utf8::utf8to16(strValid.begin(), strValid.end(), std::back_inserter(wstr));
    return wstr;
}

std::string Utf8FromWide(WideStringView wstr) {
    const WideString wstrPaired = PairedSurrogatesOnly(wstr);
    std::string str;
    str.reserve(wstrPaired.size());
    utf8::utf16to8(wstrPaired.begin(), wstrPaired.end(), std::back_inserter(str));
    return str;
}

} // namespace NavmarkText
