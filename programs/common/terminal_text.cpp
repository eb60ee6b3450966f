#include "programs/common/terminal_text.h"

#include "browser/text/char_blocks.h"

namespace NavmarkCli {

namespace {

void AppendCodeEscape(std::string& str, unsigned int nCode) {
    constexpr char kHex[] = "0123456789abcdef";
    str += "\\u";
    for (int nShift = 12; nShift >= 0; nShift -= 4) {
        str += kHex[(nCode >> nShift) & 0xF];
    }
}

// Bytes that stand for themselves: all but the controls, DEL, the backslash and the bytes that
// lead the escaped characters beyond ASCII (0xC2: the C1 controls; 0xD8 and 0xE2: the
// bidirectional controls and the line and paragraph separators).
bool StandsForItself(unsigned char ch) {
    return ch >= 0x20 && ch != 0x7F && ch != '\\' && ch != 0xC2 && ch != 0xD8 && ch != 0xE2;
}

// Whether eight bytes all stand for themselves and are ASCII (a block with other bytes is
// looked at byte by byte).
bool BlockStandsForItself(const char* pBytes) {
    using namespace NavmarkBrowser::CharBlocks;
    const std::uint64_t nWord = Load(pBytes);
    return (nWord & kHighBits) == 0 && !HasByteBelow(nWord, 0x20) && !HasByte(nWord, 0x7F) &&
           !HasByte(nWord, '\\');
}

// The code point of the character at str[i] (in UTF-8) when it is one that is escaped beyond
// the C0 and C1 controls, with its length; 0 for none. Those are Unicode's bidirectional
// controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which can make a
// text look like another, and the line and paragraph separators (U+2028, U+2029).
unsigned int EscapedBeyondControls(std::string_view str, std::size_t i, std::size_t& nLength) {
    const auto byteAt = [&](std::size_t n) {
        return i + n < str.size() ? static_cast<unsigned char>(str[i + n]) : 0u;
    };
    const unsigned int nLead = byteAt(0);
    if (nLead == 0xD8 && byteAt(1) == 0x9C) {
        nLength = 2;
        return 0x061C;
    }
    if (nLead != 0xE2 || (byteAt(1) != 0x80 && byteAt(1) != 0x81) || (byteAt(2) & 0xC0) != 0x80) {
        return 0;
    }
    const unsigned int nCode = 0x2000 + ((byteAt(1) & 0x3F) << 6) + (byteAt(2) & 0x3F);
    if (nCode == 0x200E || nCode == 0x200F || (nCode >= 0x2028 && nCode <= 0x202E) ||
        (nCode >= 0x2066 && nCode <= 0x2069)) {
        nLength = 3;
        return nCode;
    }
    return 0;
}

} // namespace

std::string EscapedText(std::string_view str, bool bEscapeBackslash) {
    std::string strEscaped;
    strEscaped.reserve(str.size());
    AppendEscapedText(strEscaped, str, bEscapeBackslash);
    return strEscaped;
}

void AppendEscapedText(std::string& strEscaped, std::string_view str, bool bEscapeBackslash) {
    for (std::size_t i = 0; i < str.size(); ++i) {
        // A run that needs no escape is copied at once.
        std::size_t nRunEnd = i;
        while (nRunEnd + NavmarkBrowser::CharBlocks::kBytes <= str.size() &&
               BlockStandsForItself(str.data() + nRunEnd)) {
            nRunEnd += NavmarkBrowser::CharBlocks::kBytes;
        }
        while (nRunEnd < str.size() && StandsForItself(static_cast<unsigned char>(str[nRunEnd]))) {
            ++nRunEnd;
        }
        if (nRunEnd > i) {
            strEscaped.append(str.substr(i, nRunEnd - i));
            i = nRunEnd;
            if (i == str.size()) {
                break;
            }
        }
        const auto ch = static_cast<unsigned char>(str[i]);
        switch (ch) {
        case '\b':
            strEscaped += "\\b";
            continue;
        case '\t':
            strEscaped += "\\t";
            continue;
        case '\n':
            strEscaped += "\\n";
            continue;
        case '\f':
            strEscaped += "\\f";
            continue;
        case '\r':
            strEscaped += "\\r";
            continue;
        case '\\':
            strEscaped += bEscapeBackslash ? "\\\\" : "\\";
            continue;
        default:
            break;
        }
        std::size_t nLength = 0;
        if (ch < 0x20 || ch == 0x7F) {
            AppendCodeEscape(strEscaped, ch);
        } else if (const unsigned int nCode = EscapedBeyondControls(str, i, nLength); nCode != 0) {
            AppendCodeEscape(strEscaped, nCode);
            i += nLength - 1;
        } else if (ch == 0xC2 && i + 1 < str.size() &&
                   static_cast<unsigned char>(str[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(str[i + 1]) <= 0x9F) {
            AppendCodeEscape(strEscaped, static_cast<unsigned char>(str[++i])); // C1 control
        } else {
            strEscaped += static_cast<char>(ch);
        }
    }
}

} // namespace NavmarkCli
