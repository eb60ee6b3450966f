// Percent-encoding of the parts of a web address, with the byte sets browsers use.
#pragma once

#include <string>
#include <string_view>

namespace NavmarkBrowser {

// Which bytes a part of an address percent-encodes; each set holds the one before it. Every
// set holds the C0 controls and every byte above 0x7E (so UTF-8 text is encoded byte by byte).
enum class PercentEncodeSet {
    C0Control,
    Fragment,     // + space " < > `
    Query,        // C0Control + space " # < >
    SpecialQuery, // Query + '
    Path,         // Query + ? ^ ` { }
    Userinfo,     // Path + / : ; = @ [ \ ] |
};

bool IsPercentEncoded(unsigned char nByte, PercentEncodeSet set);

// Appends the byte, percent-encoded ("%5E", upper-case hex) when the set holds it.
void AppendPercentEncoded(std::string& strOut, char ch, PercentEncodeSet set);
std::string PercentEncoded(std::string_view str, PercentEncodeSet set);

// "%" and two hex digits become that byte; any other "%" stays as it is.
std::string PercentDecoded(std::string_view str);

} // namespace NavmarkBrowser
