#include "browser/encoding/encoding_detector.h"

#include "browser/encoding/encoding_decoder.h"
#include "browser/text/utf8_runs.h"

#include <memory>
#include <uchardet.h>

namespace NavmarkBrowser {

namespace {

constexpr std::size_t kDetectedBytes = 64 * 1024;
// A guess of a single-byte encoding other than the default needs this much text to go on: on a
// few accented letters the detector's statistics pick an encoding at random.
constexpr std::size_t kSingleByteEvidence = 32;
// On shorter text, down to this much, the guess counts where it is plain: every character
// outside ASCII that it decodes is a letter.
constexpr std::size_t kShortSingleByteEvidence = 12;

bool IsMultiByte(std::string_view strEncoding) {
    for (const std::string_view strMultiByte :
         {"UTF-8", "UTF-16LE", "UTF-16BE", "Shift_JIS", "EUC-JP", "ISO-2022-JP", "GBK", "gb18030",
          "Big5", "EUC-KR"}) {
        if (strEncoding == strMultiByte) {
            return true;
        }
    }
    return false;
}

std::size_t NonAsciiBytes(std::string_view bytes) {
    std::size_t nCount = 0;
    for (const char ch : bytes) {
        nCount += static_cast<unsigned char>(ch) >= 0x80 ? 1 : 0;
    }
    return nCount;
}

// Whether the start of the page is well-formed UTF-8 with bytes outside ASCII; a sequence cut
// off where the start ends counts as well-formed.
bool IsUtf8Text(std::string_view start, bool bCut) {
    if (NonAsciiBytes(start) == 0) {
        return false;
    }
    const std::size_t nEnd = EndOfWellFormed(start, 0);
    if (nEnd == start.size()) {
        return true;
    }
    if (!bCut || start.size() - nEnd > 3) {
        return false;
    }
    const auto nLead = static_cast<unsigned char>(start[nEnd]);
    const std::size_t nLength = nLead >= 0xF5   ? 0
                                : nLead >= 0xF0 ? 4
                                : nLead >= 0xE0 ? 3
                                : nLead >= 0xC2 ? 2
                                                : 0;
    if (nLength <= start.size() - nEnd) {
        return false;
    }
    for (std::size_t i = nEnd + 1; i < start.size(); ++i) {
        if ((static_cast<unsigned char>(start[i]) & 0xC0) != 0x80) {
            return false;
        }
    }
    return true;
}

// The letters of the scripts that single-byte encodings write: Latin, Greek, Cyrillic, Hebrew,
// Arabic and Thai.
bool IsLetter(char32_t ch) {
    if (ch >= 0xC0 && ch <= 0x24F) {
        return ch != 0xD7 && ch != 0xF7;
    }
    return (ch >= 0x386 && ch <= 0x3FF && ch != 0x387) || (ch >= 0x400 && ch <= 0x481) ||
           (ch >= 0x48A && ch <= 0x52F) || (ch >= 0x5D0 && ch <= 0x5EA) ||
           (ch >= 0x621 && ch <= 0x64A) || (ch >= 0xE01 && ch <= 0xE30) || ch == 0xAA ||
           ch == 0xB5 || ch == 0xBA;
}

// Whether every character outside ASCII that the text (well-formed UTF-8) holds is a letter.
bool IsLettersOnly(std::string_view strUtf8) {
    for (std::size_t i = 0; i < strUtf8.size();) {
        const auto nLead = static_cast<unsigned char>(strUtf8[i]);
        if (nLead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t nLength = nLead >= 0xF0 ? 4 : nLead >= 0xE0 ? 3 : 2;
        if (i + nLength > strUtf8.size()) {
            return false;
        }
        char32_t ch = nLead & (nLength == 2 ? 0x1F : nLength == 3 ? 0x0F : 0x07);
        for (std::size_t j = 1; j < nLength; ++j) {
            ch = (ch << 6) | (static_cast<unsigned char>(strUtf8[i + j]) & 0x3F);
        }
        if (!IsLetter(ch)) {
            return false;
        }
        i += nLength;
    }
    return true;
}

// Whether a single-byte guess has enough to go on: much text outside ASCII, or less of it that
// decodes to letters only.
bool IsPlainGuess(std::string_view start, std::string_view strEncoding) {
    const std::size_t nNonAscii = NonAsciiBytes(start);
    if (nNonAscii >= kSingleByteEvidence) {
        return true;
    }
    return nNonAscii >= kShortSingleByteEvidence && IsLettersOnly(DecodeToUtf8(start, strEncoding));
}

struct DetectorDeleter {
    void operator()(uchardet* pDetector) const { uchardet_delete(pDetector); }
};

} // namespace

std::optional<std::string_view> DetectEncoding(std::string_view bytes) {
    const std::unique_ptr<uchardet, DetectorDeleter> pDetector(uchardet_new());
    if (!pDetector) {
        return std::nullopt;
    }
    const std::string_view start = bytes.substr(0, kDetectedBytes);
    // Text outside ASCII that is well-formed UTF-8 is UTF-8: other encodings seldom happen to
    // form its sequences.
    if (IsUtf8Text(start, start.size() < bytes.size())) {
        return "UTF-8";
    }
    if (uchardet_handle_data(pDetector.get(), start.data(), start.size()) != 0) {
        return std::nullopt;
    }
    uchardet_data_end(pDetector.get());
    const char* pszCharset = uchardet_get_charset(pDetector.get());
    if (pszCharset == nullptr || std::string_view(pszCharset) == "ASCII") {
        return std::nullopt;
    }
    const auto optEncoding = EncodingOfLabel(pszCharset);
    // The replacement encoding guards against labels that are unsafe to decode; a guess of
    // one of them is no reason to drop the page's text.
    if (!optEncoding || *optEncoding == "replacement") {
        return std::nullopt;
    }
    if (!IsMultiByte(*optEncoding) && !IsPlainGuess(start, *optEncoding)) {
        return std::nullopt;
    }
    // Browsers name simplified Chinese that they detect GBK; it decodes as gb18030 does.
    if (*optEncoding == "gb18030") {
        return "GBK";
    }
    return optEncoding;
}

} // namespace NavmarkBrowser
