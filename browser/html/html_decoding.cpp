/*
 * Turns the raw bytes of a page into UTF-8 and records which encoding was used. A byte-order mark
 * decides first, then a label from a meta element near the start, and windows-1252 is the
 * fallback. UTF-8 input is only repaired, while other encodings go through iconv in chunks. A
 * separate test tells whether the bytes look binary at all; decoding does not call it.
 */
#include "browser/html/html_decoding.h"

#include "browser/html/parsed_html.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <utf8.h>

namespace NavmarkBrowser {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// A meta element that starts after these bytes has no effect, and the page falls back to
// windows-1252.
constexpr std::size_t kPrescanBytes = 1024;

// Owns one iconv conversion descriptor.
class Converter {
public:
    explicit Converter(const std::string& strFrom) : m_cd(iconv_open("UTF-8", strFrom.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (IsOpen()) {
            iconv_close(m_cd);
        }
    }
    // iconv_open reports failure as (iconv_t)-1, not as null, so a null test would not do here.
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// The windows-1252 label set, and the labels that the browser treats as it.
bool IsWindows1252Label(const std::string& strLabel) {
    static constexpr std::array<std::string_view, 17> kLabels{
        "windows-1252", "cp1252",   "x-cp1252", "iso-8859-1",     "iso8859-1",     "iso_8859-1",
        "iso88591",     "latin1",   "l1",       "cp819",          "ibm819",        "csisolatin1",
        "iso-ir-100",   "us-ascii", "ascii",    "ansi_x3.4-1968", "x-user-defined"};
    for (const std::string_view strKnown : kLabels) {
        if (strLabel == strKnown) {
            return true;
        }
    }
    return false;
}

bool IsUtf8Label(const std::string& strLabel) {
    return strLabel == "utf-8" || strLabel == "utf8" || strLabel == "unicode-1-1-utf-8" ||
           strLabel == "unicode11utf8" || strLabel == "unicode20utf8" ||
           strLabel == "x-unicode20utf8";
}

// A document that says it is UTF-16 cannot be: it was read as ASCII to find that out.
bool IsUtf16Label(const std::string& strLabel) {
    return strLabel == "utf-16" || strLabel == "utf-16le" || strLabel == "utf-16be" ||
           strLabel == "unicode" || strLabel == "ucs-2";
}

// Replaces invalid sequences with U+FFFD, so the result is valid UTF-8 whatever comes in. It can
// be longer than the input, as one bad byte becomes three; the reserve is only a first guess.
std::string ValidUtf8(std::string_view bytes) {
    std::string strValid;
    strValid.reserve(bytes.size());
    utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(strValid));
    return strValid;
}

// Encoding labels are names: letters, digits and a few marks, nothing that iconv could read
// as a path or an option.
bool IsPlainLabel(const std::string& strLabel) {
    // "latin2//translit" fails on the slash, which glibc's iconv uses to set off options. Upper
    // case fails as well, so the label has to be lowered before.
    return !strLabel.empty() && strLabel.size() <= 40 &&
           strLabel.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789._:-") ==
               std::string::npos;
}

// The charset=... part of a content-type value.
std::optional<std::string> CharsetOfContentType(std::string_view strContent) {
    // Lowering ASCII letters keeps the length, so positions found in this copy also hold in
    // strContent, from which the value is cut in its original case. In "text/html; charset=UTF-8"
    // the word is found at 11, the equals sign at 18, and the value starts at 19.
    const std::string strLower = AsciiLower(strContent);
    std::size_t nAt = 0;
    while ((nAt = strLower.find("charset", nAt)) != std::string::npos) {
        std::size_t nValue = nAt + 7;
        while (nValue < strLower.size() && IsAsciiWhitespace(strLower[nValue])) {
            ++nValue;
        }
        if (nValue >= strLower.size() || strLower[nValue] != '=') {
            // The word without an equals sign after it is not a declaration, so the search goes on
            // behind it.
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
            // A quote that is never closed ends the search with null; a later charset is not
            // tried.
            if (nEnd == std::string::npos) {
                return std::nullopt;
            }
            return std::string(strContent.substr(nValue + 1, nEnd - nValue - 1));
        }
        std::size_t nEnd = nValue;
        while (nEnd < strLower.size() && !IsAsciiWhitespace(strLower[nEnd]) &&
               strLower[nEnd] != ';') {
            ++nEnd;
        }
        // Can be empty, as for "charset=" with nothing behind it; that is a label, not null.
        return std::string(strContent.substr(nValue, nEnd - nValue));
    }
    return std::nullopt;
}

// The label of the first meta element that names a character encoding, parsing the start of
// the document as ASCII.
std::optional<std::string> MetaCharsetLabel(std::string_view bytes) {
    // The bytes may be in any encoding, so they are made valid UTF-8 before they are parsed. ASCII
    // markup passes through this unchanged, and a character cut at the limit just becomes U+FFFD.
    const ParsedHtml html(ValidUtf8(bytes.substr(0, kPrescanBytes)));
    std::optional<std::string> optLabel;
    ForEachElementBelow(html.Document(), [&](const GumboNode& element) {
        // Keeps the first label: later elements cannot overwrite it.
        if (optLabel) {
            return Descend::Over;
        }
        if (IsElement(element, GUMBO_TAG_META)) {
            // A charset attribute wins over http-equiv on the same element, even when its value is
            // empty.
            if (const char* pszCharset = AttributeValue(element, "charset")) {
                optLabel = pszCharset;
            } else if (const char* pszEquiv = AttributeValue(element, "http-equiv");
                       pszEquiv != nullptr &&
                       AsciiLower(TrimAsciiWhitespace(pszEquiv)) == "content-type") {
                if (const char* pszContent = AttributeValue(element, "content")) {
                    // Null when the content names no charset, in which case the walk goes on to
                    // later meta elements.
                    optLabel = CharsetOfContentType(pszContent);
                }
            }
        }
        return Descend::Into;
    });
    return optLabel;
}

// Converts with iconv; a byte sequence the encoding does not map becomes U+FFFD, except the
// unassigned bytes of windows-1252, which the browser maps to C1 controls.
std::string ConvertToUtf8(std::string_view bytes, const std::string& strIconvName,
                          bool bWindows1252) {
    const Converter converter(strIconvName);
    if (!converter.IsOpen()) {
        // errno still comes from iconv_open in the constructor; nothing that could change it may
        // be put in between.
        if (errno == ENOMEM) {
            throw std::bad_alloc(); // out of memory, not an unknown encoding
        }
        throw std::runtime_error("iconv cannot convert from " + strIconvName);
    }
    std::string strOut;
    strOut.reserve(bytes.size() + bytes.size() / 2);
    std::array<char, 16384> buffer{};
    char* pIn = const_cast<char*>(bytes.data()); // iconv's signature; it does not write
    std::size_t nInLeft = bytes.size();
    while (nInLeft > 0) {
        char* pOut = buffer.data();
        std::size_t nOutLeft = buffer.size();
        const std::size_t nResult = iconv(converter.Get(), &pIn, &nInLeft, &pOut, &nOutLeft);
        // Saved at once, because the append below may allocate and change errno.
        const int nError = errno;
        // Output is kept before the result is looked at: iconv may have converted many characters
        // before it stopped.
        strOut.append(buffer.data(), static_cast<std::size_t>(pOut - buffer.data()));
        if (nResult != static_cast<std::size_t>(-1)) {
            continue;
        }
        // Only the buffer was full. pIn and nInLeft already stand behind what was converted, so
        // the next round carries on from there, without the reset below, which would lose the
        // shift state.
        if (nError == E2BIG) {
            continue;
        }
        if (nError == EILSEQ && bWindows1252) {
            // iconv leaves pIn at the byte it could not map. Its value is taken as the code point
            // and written as two bytes of UTF-8: 0x81 becomes C2 81.
            const auto nByte = static_cast<unsigned char>(*pIn);
            strOut += static_cast<char>(0xC0 | (nByte >> 6));
            strOut += static_cast<char>(0x80 | (nByte & 0x3F));
            ++pIn;
            --nInLeft;
        } else if (nError == EILSEQ) {
            strOut += kReplacement;
            ++pIn;
            --nInLeft;
        } else { // EINVAL: the bytes end inside a character
            strOut += kReplacement;
            // No more bytes will come to complete the character, so the whole rest becomes one
            // U+FFFD and the loop ends.
            nInLeft = 0;
        }
        iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    return strOut;
}

} // namespace

bool LooksBinary(std::string_view bytes) {
    // UTF-16 text holds zero bytes that the loop would take for binary data. The UTF-8 mark needs
    // no such exception, as none of its bytes is in the ranges below.
    if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) {
        return false;
    }
    constexpr std::size_t kSniffBytes = 1445;
    for (const char ch : bytes.substr(0, kSniffBytes)) {
        const auto nByte = static_cast<unsigned char>(ch);
        if (nByte <= 0x08 || nByte == 0x0B || (nByte >= 0x0E && nByte <= 0x1A) ||
            (nByte >= 0x1C && nByte <= 0x1F)) {
            return true;
        }
    }
    return false;
}

DecodedHtml DecodeHtml(std::string_view bytes) {
    DecodedHtml decoded;
    // The marks are tested before any label, so a page with a mark ignores what its meta elements
    // say.
    if (bytes.starts_with(kUtf8Bom)) {
        decoded.strEncoding = "UTF-8";
        decoded.strUtf8 = ValidUtf8(bytes.substr(kUtf8Bom.size()));
        return decoded;
    }
    if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) {
        decoded.strEncoding = bytes.starts_with(kUtf16LeBom) ? "UTF-16LE" : "UTF-16BE";
        // The mark is cut off, or it would appear as U+FEFF at the start of the text. The byte
        // order is named outright, as the converter no longer sees a mark to tell it.
        decoded.strUtf8 = ConvertToUtf8(bytes.substr(2), decoded.strEncoding, false);
        return decoded;
    }
    if (auto optLabel = MetaCharsetLabel(bytes)) {
        const std::string strLabel = AsciiLower(TrimAsciiWhitespace(*optLabel));
        if (IsUtf8Label(strLabel) || IsUtf16Label(strLabel)) {
            decoded.strEncoding = "UTF-8";
            decoded.strUtf8 = ValidUtf8(bytes);
            return decoded;
        }
        if (!IsWindows1252Label(strLabel)) {
            // Opens a converter just to see whether iconv knows the label; this keeps an unknown
            // one from making ConvertToUtf8 throw. The plain-label test has to come first, so that
            // odd text from the page never reaches iconv_open.
            if (IsPlainLabel(strLabel) && Converter(strLabel).IsOpen()) {
                decoded.strEncoding = strLabel;
                decoded.strUtf8 = ConvertToUtf8(bytes, strLabel, false);
                return decoded;
            }
            // Kept as the page wrote it, neither trimmed nor lowered. A windows-1252 label does
            // not come here, since it is honoured below.
            decoded.strIgnoredLabel = *optLabel;
        }
    }
    // Reached without a label, with a label of the windows-1252 set, or with one that was ignored;
    // strIgnoredLabel is assigned only in the last case.
    decoded.strEncoding = "windows-1252";
    decoded.strUtf8 = ConvertToUtf8(bytes, "WINDOWS-1252", true);
    return decoded;
}

} // namespace NavmarkBrowser
