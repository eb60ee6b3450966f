/*
 * Turns bytes into "%XX" triples and back. Encoding runs byte by byte from PercentEncoded through
 * AppendPercentEncoded to IsPercentEncoded, which tests the range 0x20 to 0x7E itself and leaves
 * the characters inside it to a lookup per set. Decoding uses no set and shares no state with
 * encoding.
 */
#include "browser/url/percent_encoding.h"

#include <array>

namespace NavmarkBrowser {

namespace {

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// "%" is in none of the sets, so triples already in the text pass through encoding unchanged, and
// so does a stray "%".
bool InSetAbove(unsigned char nByte, PercentEncodeSet set) {
    const char ch = static_cast<char>(nByte);
    const auto fnIn = [ch](std::string_view strBytes) {
        return strBytes.find(ch) != std::string_view::npos;
    };
    switch (set) {
    case PercentEncodeSet::C0Control:
        return false;
    case PercentEncodeSet::Fragment:
        return fnIn(" \"<>`");
    case PercentEncodeSet::Query:
        return fnIn(" \"#<>");
    case PercentEncodeSet::SpecialQuery:
        return fnIn(" \"#<>'");
    case PercentEncodeSet::Path:
        return fnIn(" \"#<>?^`{}");
    case PercentEncodeSet::Userinfo:
        return fnIn(" \"#<>?^`{}/:;=@[\\]|");
    }
    return false;
}

} // namespace

bool IsPercentEncoded(unsigned char nByte, PercentEncodeSet set) {
    return nByte < 0x20 || nByte > 0x7E || InSetAbove(nByte, set);
}

void AppendPercentEncoded(std::string& strOut, char ch, PercentEncodeSet set) {
    static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    const auto nByte = static_cast<unsigned char>(ch);
    if (!IsPercentEncoded(nByte, set)) {
        strOut += ch;
        return;
    }
    strOut += '%';
    // High half first: "^" is 0x5E, so kHex[5] and kHex[14] give "%5E".
    strOut += kHex[nByte >> 4];
    strOut += kHex[nByte & 0x0F];
}

std::string PercentEncoded(std::string_view str, PercentEncodeSet set) {
    std::string strOut;
    strOut.reserve(str.size());
    for (const char ch : str) {
        AppendPercentEncoded(strOut, ch, set);
    }
    return strOut;
}

std::string PercentDecoded(std::string_view str) {
    std::string strOut;
    strOut.reserve(str.size());
    for (std::size_t n = 0; n < str.size(); ++n) {
        // The bound needs both digits inside the text, so a "%4" at the end is copied as it
        // stands.
        if (str[n] == '%' && n + 2 < str.size() && HexValue(str[n + 1]) >= 0 &&
            HexValue(str[n + 2]) >= 0) {
            strOut += static_cast<char>(HexValue(str[n + 1]) * 16 + HexValue(str[n + 2]));
            // With the loop's own step this passes the whole triple, so nothing is decoded twice:
            // "%2541" gives "%41", not "A".
            n += 2;
        } else {
            strOut += str[n];
        }
    }
    return strOut;
}

} // namespace NavmarkBrowser
