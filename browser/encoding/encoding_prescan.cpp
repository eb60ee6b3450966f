/*
 * Finds the encoding that a page's bytes declare, before they are decoded or parsed. A UTF-16 XML
 * declaration is tested first; otherwise one cursor runs over the bytes from tag to tag, and the
 * attributes of a meta tag are weighed together to settle on an encoding. The steps share that
 * cursor, so each relies on where the one before it left off. Running out of bytes inside a
 * construct throws, which ends the scan with no encoding declared.
 */
#include "browser/encoding/encoding_prescan.h"

#include "browser/encoding/encoding_decoder.h"
#include "browser/text/ascii.h"

#include <algorithm>
#include <array>
#include <set>

namespace NavmarkBrowser {

namespace {

// Limits where a construct may begin, not how far it is read: a meta tag that starts at byte 1020
// is still read to its end.
constexpr std::size_t kPrescanBytes = 1024;

bool IsSpaceByte(int nByte) {
    return nByte == 0x09 || nByte == 0x0A || nByte == 0x0C || nByte == 0x0D || nByte == 0x20;
}

bool IsAsciiLetter(int nByte) {
    return (nByte >= 'a' && nByte <= 'z') || (nByte >= 'A' && nByte <= 'Z');
}

char Lowered(int nByte) {
    return AsciiLowerChar(static_cast<char>(nByte));
}

struct Attribute {
    std::string strName;
    std::string strValue;
};

// Thrown when the prescan reaches the end of its bytes in the middle of a construct.
struct EndOfBytes {};

// Holds a view, not a copy, so the bytes must outlive the object. One object serves one scan,
// since Run moves the result out.
class Prescan {
public:
    explicit Prescan(std::string_view bytes) : m_bytes(bytes) {}

    // An encoding is stored only as the scan's last step, so after EndOfBytes there is none; an
    // unknown label noted before the throw is still returned.
    DeclaredEncoding Run() {
        try {
            Scan();
        } catch (const EndOfBytes&) {
        }
        return std::move(m_result);
    }

private:
    int At(std::size_t nAt) const {
        if (nAt >= m_bytes.size()) {
            throw EndOfBytes{};
        }
        return static_cast<unsigned char>(m_bytes[nAt]);
    }
    int Byte() const { return At(m_nAt); }
    // With bIgnoreCase only the page's bytes are lowered, so str must already be lower case. The
    // cursor must not be past the end, or the unsigned subtraction would wrap.
    bool StartsWithAt(std::string_view str, bool bIgnoreCase) const {
        if (m_bytes.size() - m_nAt < str.size()) {
            return false;
        }
        for (std::size_t n = 0; n < str.size(); ++n) {
            const char ch = m_bytes[m_nAt + n];
            if ((bIgnoreCase ? Lowered(static_cast<unsigned char>(ch)) : ch) != str[n]) {
                return false;
            }
        }
        return true;
    }
    void AdvanceTo(char chWanted) {
        while (Byte() != static_cast<unsigned char>(chWanted)) {
            ++m_nAt;
        }
    }

    // The first 1024 bytes, and past them as long as the tags seen are those of the head: a
    // browser also honours a declaration that comes later in the head (after a long comment).
    void Scan() {
        // Each branch leaves the cursor on the last byte it used, and the increment steps over it.
        // A body tag at byte 300 clears m_bInHead, so the scan then stops at byte 1024.
        for (m_nAt = 0; m_nAt < m_bytes.size() && (m_nAt < kPrescanBytes || m_bInHead); ++m_nAt) {
            if (m_nAt >= kPrescanBytes && !m_strRawText.empty() && !SkipRawText()) {
                return;
            }
            if (StartsWithAt("<!--", false)) {
                // Searching from two bytes in lets the opening dashes also close the comment: for
                // "<!-->" at 0 the match is at 2, and the cursor goes to 4, the '>'.
                const std::size_t nEnd = m_bytes.find("-->", m_nAt + 2);
                if (nEnd == std::string_view::npos) {
                    return;
                }
                m_nAt = nEnd + 2;
            } else if (StartsWithAt("<meta", true) && m_nAt + 5 < m_bytes.size() &&
                       (IsSpaceByte(At(m_nAt + 5)) || At(m_nAt + 5) == '/')) {
                m_nAt += 5;
                if (const auto optEncoding = Meta()) {
                    m_result.optEncoding = optEncoding;
                    return;
                }
            } else if (Byte() == '<' && m_nAt + 1 < m_bytes.size() &&
                       (IsAsciiLetter(At(m_nAt + 1)) ||
                        (At(m_nAt + 1) == '/' && m_nAt + 2 < m_bytes.size() &&
                         IsAsciiLetter(At(m_nAt + 2))))) {
                const bool bEndTag = At(m_nAt + 1) == '/';
                std::string strName;
                for (m_nAt += bEndTag ? 2 : 1; !IsSpaceByte(Byte()) && Byte() != '>'; ++m_nAt) {
                    strName += Lowered(Byte());
                }
                TrackHead(strName, bEndTag);
                // The attributes are read only to get past them, so that a '>' or a meta tag
                // inside a quoted value is not taken for markup.
                while (GetAttribute()) {
                }
                // Noted wherever the tag stands but acted on only from byte 1024 on: before that,
                // a meta tag inside a script's text is read like any other.
                if (!bEndTag && IsRawTextElement(strName)) {
                    m_strRawText = strName;
                } else if (bEndTag && strName == m_strRawText) {
                    m_strRawText.clear();
                }
            } else if (StartsWithAt("<!", false) || StartsWithAt("</", false) ||
                       StartsWithAt("<?", false)) {
                AdvanceTo('>');
            }
        }
    }

    // The head ends at the first tag that does not belong in it.
    void TrackHead(const std::string& strName, bool bEndTag) {
        static constexpr std::array<std::string_view, 8> kHeadTags{
            "script", "noscript", "style", "link", "meta", "object", "title", "base"};
        const bool bHeadTag =
            std::find(kHeadTags.begin(), kHeadTags.end(), strName) != kHeadTags.end() ||
            (!bEndTag && (strName == "html" || strName == "head"));
        // Once false it stays false, so a title or script further down does not reopen the head.
        m_bInHead = m_bInHead && bHeadTag;
    }

    static bool IsRawTextElement(const std::string& strName) {
        return strName == "script" || strName == "style" || strName == "title" ||
               strName == "noscript" || strName == "textarea";
    }

    // The text of a script, style or title is not markup: past the first 1024 bytes the prescan
    // moves to the element's end tag (false: there is none).
    bool SkipRawText() {
        // The cursor stops on the '<' of the end tag, which Scan reads in the same round. The name
        // is cleared so that the next round does not search again.
        const std::string strEnd = "</" + m_strRawText;
        m_strRawText.clear();
        for (; m_nAt < m_bytes.size(); ++m_nAt) {
            if (StartsWithAt(strEnd, true)) {
                return true;
            }
        }
        return false;
    }

    // The attributes of a <meta> tag; the encoding it declares, if it does.
    std::optional<std::string_view> Meta() {
        std::set<std::string> setNames;
        bool bGotPragma = false;
        std::optional<bool> optNeedPragma;
        std::optional<std::optional<std::string_view>> optCharset; // inner null: failure
        // The verdict waits for the whole tag, as http-equiv may come after content. Where a name
        // is repeated, the first one counts.
        while (auto optAttribute = GetAttribute()) {
            if (!setNames.insert(optAttribute->strName).second) {
                continue;
            }
            if (optAttribute->strName == "http-equiv") {
                bGotPragma = bGotPragma || optAttribute->strValue == "content-type";
            } else if (optAttribute->strName == "content" && !optCharset) {
                if (const auto optLabel = CharsetOfContentType(optAttribute->strValue)) {
                    // An unknown label here leaves optCharset unset, so a charset attribute later
                    // in the tag can still decide.
                    if (const auto optEncoding = Known(*optLabel)) {
                        optCharset = optEncoding;
                        optNeedPragma = true;
                    }
                }
            } else if (optAttribute->strName == "charset" && !optCharset) {
                // An unknown label sets the outer optional with a null inside: the tag then
                // declares nothing, and a content attribute after it is not looked at.
                optCharset = Known(optAttribute->strValue);
                optNeedPragma = false;
            }
        }
        // A charset taken from content counts only beside http-equiv=content-type; a charset
        // attribute stands alone.
        if (!optNeedPragma || (*optNeedPragma && !bGotPragma) || !optCharset || !*optCharset) {
            return std::nullopt;
        }
        const std::string_view strEncoding = **optCharset;
        if (strEncoding == "UTF-16BE" || strEncoding == "UTF-16LE") {
            return "UTF-8"; // read as ASCII to find it, so it cannot be UTF-16
        }
        if (strEncoding == "x-user-defined") {
            return "windows-1252";
        }
        return strEncoding;
    }

    std::optional<std::string_view> Known(const std::string& strLabel) {
        const auto optEncoding = EncodingOfLabel(strLabel);
        if (!optEncoding && m_result.strUnknownLabel.empty()) {
            m_result.strUnknownLabel = std::string(TrimAsciiWhitespace(strLabel));
        }
        return optEncoding;
    }

    // Null means the tag's '>' was reached, and the cursor stays on it for Scan to step over. An
    // equals sign in first place is part of the name, so a returned name is never empty.
    std::optional<Attribute> GetAttribute() {
        while (IsSpaceByte(Byte()) || Byte() == '/') {
            ++m_nAt;
        }
        if (Byte() == '>') {
            return std::nullopt;
        }
        Attribute attribute;
        for (;; ++m_nAt) {
            const int nByte = Byte();
            if (nByte == '=' && !attribute.strName.empty()) {
                ++m_nAt;
                return Value(std::move(attribute));
            }
            if (IsSpaceByte(nByte)) {
                break;
            }
            if (nByte == '/' || nByte == '>') {
                return attribute;
            }
            attribute.strName += Lowered(nByte);
        }
        while (IsSpaceByte(Byte())) {
            ++m_nAt;
        }
        if (Byte() != '=') {
            return attribute;
        }
        ++m_nAt;
        return Value(std::move(attribute));
    }

    // Expects the cursor just past the equals sign. In an unquoted value a slash is an ordinary
    // byte, so content=text/html is read whole.
    Attribute Value(Attribute attribute) {
        while (IsSpaceByte(Byte())) {
            ++m_nAt;
        }
        const int nFirst = Byte();
        if (nFirst == '"' || nFirst == '\'') {
            for (++m_nAt; Byte() != nFirst; ++m_nAt) {
                attribute.strValue += Lowered(Byte());
            }
            ++m_nAt;
            return attribute;
        }
        if (nFirst == '>') {
            return attribute;
        }
        for (; !IsSpaceByte(Byte()) && Byte() != '>'; ++m_nAt) {
            attribute.strValue += Lowered(Byte());
        }
        return attribute;
    }

    std::string_view m_bytes;
    std::size_t m_nAt = 0;
    bool m_bInHead = true;
    std::string m_strRawText; // the script, style or title whose text the prescan is in
    DeclaredEncoding m_result;
};

} // namespace

// The search runs on a lowered copy, but the answer is cut from strContent at the same offsets and
// keeps its case. In "text/html; charset=UTF-8" the word is at 11, the equals sign at 18, and the
// value is the five bytes from 19.
std::optional<std::string> CharsetOfContentType(std::string_view strContent) {
    const std::string strLower = AsciiLower(strContent);
    std::size_t nAt = 0;
    while ((nAt = strLower.find("charset", nAt)) != std::string::npos) {
        std::size_t nValue = nAt + 7;
        while (nValue < strLower.size() && IsAsciiWhitespace(strLower[nValue])) {
            ++nValue;
        }
        if (nValue >= strLower.size() || strLower[nValue] != '=') {
            // The word without an equals sign is passed over: "charset charset=gbk" resumes at 8,
            // matches there and gives gbk.
            nAt = nValue;
            continue;
        }
        ++nValue;
        while (nValue < strLower.size() && IsAsciiWhitespace(strLower[nValue])) {
            ++nValue;
        }
        if (nValue < strLower.size() && (strLower[nValue] == '"' || strLower[nValue] == '\'')) {
            const char chQuote = strLower[nValue];
            const std::size_t nEnd = strLower.find(chQuote, nValue + 1);
            if (nEnd == std::string::npos) {
                // An unclosed quote ends the search; a later charset is not tried.
                return std::nullopt;
            }
            return std::string(strContent.substr(nValue + 1, nEnd - nValue - 1));
        }
        std::size_t nEnd = nValue;
        while (nEnd < strLower.size() && !IsAsciiWhitespace(strLower[nEnd]) &&
               strLower[nEnd] != ';') {
            ++nEnd;
        }
        if (nEnd == nValue) {
            return std::nullopt;
        }
        return std::string(strContent.substr(nValue, nEnd - nValue));
    }
    return std::nullopt;
}

// The views are given their length of 6 because the literals hold zero bytes, and a view made from
// the pointer alone would end at the first one.
DeclaredEncoding PrescanForEncoding(std::string_view bytes) {
    // An XML declaration written in UTF-16 ("<?x" in either byte order) declares UTF-16.
    if (bytes.starts_with(std::string_view("<\0?\0x\0", 6))) {
        return {"UTF-16LE", {}, true};
    }
    if (bytes.starts_with(std::string_view("\0<\0?\0x", 6))) {
        return {"UTF-16BE", {}, true};
    }
    return Prescan(bytes).Run();
}

} // namespace NavmarkBrowser
