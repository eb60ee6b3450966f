#include "programs/common/terminal_text.h"

namespace NavmarkCli {

namespace {

void AppendCodeEscape(std::string& str, unsigned int nCode) {
    constexpr char kHex[] = "0123456789abcdef";
    str += "\\u00";
    str += kHex[(nCode >> 4) & 0xF];
    str += kHex[nCode & 0xF];
}

// Bytes that stand for themselves: all but the controls, DEL, the backslash and 0xC2 (which
// leads the C1 controls).
bool StandsForItself(unsigned char ch) {
    return ch >= 0x20 && ch != 0x7F && ch != '\\' && ch != 0xC2;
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
        if (ch < 0x20 || ch == 0x7F) {
            AppendCodeEscape(strEscaped, ch);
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
