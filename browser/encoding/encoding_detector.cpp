#include "browser/encoding/encoding_detector.h"

#include "browser/encoding/encoding_decoder.h"

#include <memory>
#include <uchardet.h>

namespace NavmarkBrowser {

namespace {

constexpr std::size_t kDetectedBytes = 64 * 1024;
// A guess of a single-byte encoding other than the default needs this much text to go on: on a
// few accented letters the detector's statistics pick an encoding at random.
constexpr std::size_t kSingleByteEvidence = 32;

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
    if (!IsMultiByte(*optEncoding) && NonAsciiBytes(start) < kSingleByteEvidence) {
        return std::nullopt;
    }
    // Browsers name simplified Chinese that they detect GBK; it decodes as gb18030 does.
    if (*optEncoding == "gb18030") {
        return "GBK";
    }
    return optEncoding;
}

} // namespace NavmarkBrowser
