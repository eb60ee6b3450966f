// The characters of an HTML file: its encoding found as the browser finds it, and the bytes
// converted to UTF-8 with iconv.
#pragma once

#include <string>
#include <string_view>

namespace NavmarkBrowser {

struct DecodedHtml {
    std::string strUtf8;
    std::string strEncoding;     // what decided the characters: "UTF-8", "windows-1252", ...
    std::string strIgnoredLabel; // a <meta> charset that names no known encoding, if any
};

// A byte-order mark decides; else the first <meta charset> or <meta http-equiv=content-type>
// in the first 1024 bytes; else windows-1252. Bytes the encoding cannot map become U+FFFD
// (windows-1252's five unassigned bytes map to the control characters of the same number).
DecodedHtml DecodeHtml(std::string_view bytes);

// True when the start of the bytes holds data that no text file contains (control bytes
// other than white space), as browsers sniff it. A UTF-16 byte-order mark makes it text.
bool LooksBinary(std::string_view bytes);

} // namespace NavmarkBrowser
