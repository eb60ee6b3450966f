/*
 * Appends JSON to the caller's string as the calls come, keeping only the nesting depth, one flag
 * per open level and a flag for a key that awaits its value. Values, keys and opening brackets go
 * through BeforeValue, which settles the comma and the line break before their own text is
 * appended. Text that is well-formed UTF-8 is escaped here, and other text goes through the JSON
 * library. The caller pairs each Begin with the End of the same kind and follows each Key with one
 * value; only the depth is checked.
 */
#include "programs/common/json_writer.h"

#include "browser/text/utf8_runs.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace NavmarkCli {

namespace {

// Copies whole runs of plain bytes and escapes what lies between: for a"b the quote at 1 flushes
// the run "a", is written as \", and the tail "b" follows after the loop. Bytes from 0x80 up pass
// unchanged, so str must already be well-formed UTF-8.
void AppendEscaped(std::string& strOut, std::string_view str) {
    constexpr char kHex[] = "0123456789abcdef";
    strOut += '"';
    std::size_t nRun = 0; // where the run of bytes that stand for themselves began
    for (std::size_t i = 0; i < str.size(); ++i) {
        // Where char is signed, the bytes of a multi-byte character would be negative and count as
        // control characters.
        const auto ch = static_cast<unsigned char>(str[i]);
        if (ch >= 0x20 && ch != '"' && ch != '\\') {
            continue;
        }
        strOut.append(str.substr(nRun, i - nRun));
        nRun = i + 1;
        switch (ch) {
        case '"':
            strOut += "\\\"";
            break;
        case '\\':
            strOut += "\\\\";
            break;
        case '\b':
            strOut += "\\b";
            break;
        case '\f':
            strOut += "\\f";
            break;
        case '\n':
            strOut += "\\n";
            break;
        case '\r':
            strOut += "\\r";
            break;
        case '\t':
            strOut += "\\t";
            break;
        default:
            strOut += "\\u00";
            strOut += kHex[ch >> 4];
            strOut += kHex[ch & 0xF];
            break;
        }
    }
    strOut.append(str.substr(nRun));
    strOut += '"';
}

} // namespace

JsonWriter::JsonWriter(std::string& strOut, int nIndent) : m_strOut(strOut), m_nIndent(nIndent) {}

void JsonWriter::NewLine(std::size_t nLevel) {
    // An indent of 0 still breaks lines, without leading spaces.
    if (m_nIndent >= 0) {
        m_strOut += '\n';
        m_strOut.append(nLevel * static_cast<std::size_t>(m_nIndent), ' ');
    }
}

void JsonWriter::BeforeValue() {
    // The value stays on its key's line; Key has already written the comma and marked the level as
    // having members.
    if (m_bAfterKey) {
        m_bAfterKey = false;
        return;
    }
    if (m_nLevels == 0) {
        return;
    }
    if (m_arrHasMembers[m_nLevels - 1]) {
        m_strOut += ',';
    }
    m_arrHasMembers[m_nLevels - 1] = true;
    NewLine(m_nLevels);
}

void JsonWriter::Open(char chOpen) {
    // Tested before anything is appended, so a refused bracket leaves the text and the level flags
    // as they were.
    if (m_nLevels == kMaxLevels) {
        throw std::logic_error("JSON output nests deeper than its writer allows");
    }
    BeforeValue();
    m_strOut += chOpen;
    m_arrHasMembers[m_nLevels++] = false;
}

void JsonWriter::Close(char chClose) {
    if (m_nLevels == 0) {
        throw std::logic_error("JSON output closes more than it opened");
    }
    --m_nLevels;
    // An empty object or array closes on the same line, as {} or []. The level is already lowered,
    // so the bracket lines up with the line that opened it.
    if (m_arrHasMembers[m_nLevels]) {
        NewLine(m_nLevels);
    }
    m_strOut += chClose;
}

void JsonWriter::BeginObject() {
    Open('{');
}
void JsonWriter::EndObject() {
    Close('}');
}
void JsonWriter::BeginArray() {
    Open('[');
}
void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Key(std::string_view strKey) {
    BeforeValue();
    AppendString(strKey);
    m_strOut += m_nIndent >= 0 ? ": " : ":";
    m_bAfterKey = true;
}

void JsonWriter::String(std::string_view str) {
    BeforeValue();
    AppendString(str);
}

void JsonWriter::AppendString(std::string_view str) {
    if (NavmarkBrowser::EndOfWellFormed(str, 0) == str.size()) {
        AppendEscaped(m_strOut, str);
        return;
    }
    // Rare: the replacement of ill-formed sequences as the JSON library makes it. A string
    // value holds no object to take apart.
    const nlohmann::json value = std::string(str);
    // The result carries its own quotes. The library's default handler would throw on ill-formed
    // text instead of replacing it.
    m_strOut += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonWriter::Number(long long nValue) {
    BeforeValue();
    m_strOut += std::to_string(nValue);
}

// The library writes NaN and the infinities as null, since JSON has no number for them.
void JsonWriter::Number(double value) {
    // A number value holds nothing to take apart; written as the JSON library writes it.
    const std::string strText = nlohmann::json(value).dump();
    BeforeValue();
    m_strOut += strText;
}

void JsonWriter::Bool(bool bValue) {
    BeforeValue();
    m_strOut += bValue ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    m_strOut += "null";
}

} // namespace NavmarkCli
