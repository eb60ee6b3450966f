#include "browser/text/utf_text.h"

#include "browser/text/char_blocks.h"

#include <algorithm>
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
    // Most texts are ASCII, then well-formed: those are converted in one pass, without the
    // copy that replaces ill-formed sequences. The ASCII start is widened in place.
    using namespace NavmarkBrowser::CharBlocks;
    WideString wstr(str.size(), OLECHAR{});
    std::size_t nAscii = 0;
    while (nAscii + kBytes <= str.size() && AllAscii(str.data() + nAscii)) {
        Widen4(str.data() + nAscii, wstr.data() + nAscii);
        Widen4(str.data() + nAscii + kWideUnits, wstr.data() + nAscii + kWideUnits);
        nAscii += kBytes;
    }
    while (nAscii < str.size() && static_cast<unsigned char>(str[nAscii]) < 0x80) {
        wstr[nAscii] = static_cast<OLECHAR>(str[nAscii]);
        ++nAscii;
    }
    wstr.resize(nAscii);
    const std::string_view strRest = str.substr(nAscii);
    if (strRest.empty()) {
        return wstr;
    }
    if (utf8::find_invalid(strRest.begin(), strRest.end()) == strRest.end()) {
        utf8::unchecked::utf8to16(strRest.begin(), strRest.end(), std::back_inserter(wstr));
        return wstr;
    }
    std::string strValid;
    strValid.reserve(strRest.size());
    utf8::replace_invalid(strRest.begin(), strRest.end(), std::back_inserter(strValid));
    utf8::utf8to16(strValid.begin(), strValid.end(), std::back_inserter(wstr));
    return wstr;
}

std::string Utf8FromWide(WideStringView wstr) {
    // The ASCII start is copied as it is (narrowed in place); the rest goes through the
    // converter, with every unpaired surrogate replaced first.
    using namespace NavmarkBrowser::CharBlocks;
    std::string str(wstr.size(), '\0');
    std::size_t nAscii = 0;
    while (nAscii + kWideUnits <= wstr.size() && AllWideAscii(wstr.data() + nAscii)) {
        Narrow4(wstr.data() + nAscii, str.data() + nAscii);
        nAscii += kWideUnits;
    }
    while (nAscii < wstr.size() && wstr[nAscii] < 0x80) {
        str[nAscii] = static_cast<char>(wstr[nAscii]);
        ++nAscii;
    }
    str.resize(nAscii);
    const WideStringView wstrRest = wstr.substr(nAscii);
    if (wstrRest.empty()) {
        return str;
    }
    const WideString wstrPaired = PairedSurrogatesOnly(wstrRest);
    utf8::utf16to8(wstrPaired.begin(), wstrPaired.end(), std::back_inserter(str));
    return str;
}

} // namespace NavmarkText
