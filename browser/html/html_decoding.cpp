#include "browser/html/html_decoding.h"

#include "browser/html/encoding_decoder.h"
#include "browser/html/encoding_detector.h"
#include "browser/html/encoding_prescan.h"

#include <array>

namespace NavmarkBrowser {

namespace {

struct ByteOrderMark {
    std::string_view bytes;
    std::string_view strEncoding;
};

constexpr std::array<ByteOrderMark, 3> kByteOrderMarks{ByteOrderMark{"\xEF\xBB\xBF", "UTF-8"},
                                                       ByteOrderMark{"\xFE\xFF", "UTF-16BE"},
                                                       ByteOrderMark{"\xFF\xFE", "UTF-16LE"}};

DecodedHtml Decoded(std::string_view bytes, std::string_view strEncoding, std::string strRule) {
    DecodedHtml decoded;
    decoded.strUtf8 = DecodeToUtf8(bytes, strEncoding);
    decoded.strEncoding = strEncoding;
    decoded.strRule = std::move(strRule);
    return decoded;
}

} // namespace

DecodedHtml DecodeHtml(std::string_view bytes) {
    for (const ByteOrderMark& bom : kByteOrderMarks) {
        if (bytes.starts_with(bom.bytes)) {
            return Decoded(bytes.substr(bom.bytes.size()), bom.strEncoding, "bom");
        }
    }
    const DeclaredEncoding declared = PrescanForEncoding(bytes);
    DecodedHtml decoded;
    if (declared.optEncoding) {
        decoded = Decoded(bytes, *declared.optEncoding, declared.bXmlDeclaration ? "xml" : "meta");
    } else if (const auto optDetected = DetectEncoding(bytes)) {
        decoded = Decoded(bytes, *optDetected, "detected");
    } else {
        decoded = Decoded(bytes, "windows-1252", "default");
    }
    decoded.strIgnoredLabel = declared.strUnknownLabel;
    return decoded;
}

} // namespace NavmarkBrowser
