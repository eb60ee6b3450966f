// The characters of an HTML file: its encoding found as browsers find it, and its bytes decoded
// by that encoding's decoder.
#pragma once

#include <string>
#include <string_view>

namespace NavmarkBrowser {

struct DecodedHtml {
    std::string strUtf8;
    std::string strEncoding;     // the encoding's name: "UTF-8", "windows-1252", "Shift_JIS", ...
    std::string strRule;         // what decided it: "bom", "meta", "xml", "detected" or "default"
    std::string strIgnoredLabel; // a declared label that names no encoding browsers know, if any
};

// The first rule that gives an encoding decides: a byte-order mark ("bom"); the declaration
// that the prescan finds, a <meta> ("meta") or a UTF-16 XML declaration ("xml"); the encoding
// the detector finds in the bytes ("detected"); else windows-1252 ("default"). Bytes the encoding
// cannot map become U+FFFD.
DecodedHtml DecodeHtml(std::string_view bytes);
// The same, taking the bytes: where they decode to themselves (well-formed UTF-8 without a
// byte-order mark) they become the text without a copy.
DecodedHtml DecodeHtmlBytes(std::string bytes);

} // namespace NavmarkBrowser
