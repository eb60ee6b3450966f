/*
 * Turns the bytes of a page into UTF-8 text, along with the encoding used and the rule that chose
 * it. Both entry points first make the same choice of encoding; then the bytes are decoded, or
 * kept where decoding would change nothing. The choice holds a view of the caller's bytes, so
 * these must stay in place until decoding is done.
 */
#include "browser/encoding/html_decoding.h"

#include "browser/encoding/encoding_decoder.h"
#include "browser/encoding/encoding_detector.h"
#include "browser/encoding/encoding_prescan.h"
#include "browser/text/utf8_runs.h"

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

// The encoding that decodes the bytes and what decided it, with the bytes it decodes (past a
// byte-order mark).
struct EncodingChoice {
    std::string_view bytes;
    std::string strEncoding;
    std::string strRule;
    std::string strIgnoredLabel;
};

EncodingChoice ChooseEncoding(std::string_view bytes) {
    for (const ByteOrderMark& bom : kByteOrderMarks) {
        if (bytes.starts_with(bom.bytes)) {
            // A mark settles the choice before the prescan runs, so a label the page declares is
            // not looked at and strIgnoredLabel stays empty.
            return {bytes.substr(bom.bytes.size()), std::string(bom.strEncoding), "bom", {}};
        }
    }
    const DeclaredEncoding declared = PrescanForEncoding(bytes);
    if (declared.optEncoding) {
        return {bytes, std::string(*declared.optEncoding),
                declared.bXmlDeclaration ? "xml" : "meta", declared.strUnknownLabel};
    }
    // Runs only when no usable encoding is declared. A label that browsers do not know goes along,
    // so the result can report it beside a detected encoding.
    if (const auto optDetected = DetectEncoding(bytes)) {
        return {bytes, std::string(*optDetected), "detected", declared.strUnknownLabel};
    }
    return {bytes, "windows-1252", "default", declared.strUnknownLabel};
}

DecodedHtml Decoded(EncodingChoice choice) {
    DecodedHtml decoded = Decoded(choice.bytes, choice.strEncoding, std::move(choice.strRule));
    decoded.strIgnoredLabel = std::move(choice.strIgnoredLabel);
    return decoded;
}

} // namespace

DecodedHtml DecodeHtml(std::string_view bytes) {
    return Decoded(ChooseEncoding(bytes));
}

DecodedHtml DecodeHtmlBytes(std::string bytes) {
    EncodingChoice choice = ChooseEncoding(bytes);
    // Well-formed UTF-8 without a byte-order mark decodes to itself: the bytes are kept.
    if (choice.strEncoding != "UTF-8" || choice.bytes.size() != bytes.size() ||
        EndOfWellFormed(bytes, 0) != bytes.size()) {
        // Differing sizes mean a mark was cut off: a UTF-8 mark plus "hi" is 5 bytes against 2.
        // The view in choice still points into bytes, which must not have been moved yet.
        return Decoded(std::move(choice));
    }
    DecodedHtml decoded;
    // From here choice.bytes must not be read; the strings taken below are the choice's own
    // copies.
    decoded.strUtf8 = std::move(bytes);
    decoded.strEncoding = std::move(choice.strEncoding);
    decoded.strRule = std::move(choice.strRule);
    decoded.strIgnoredLabel = std::move(choice.strIgnoredLabel);
    return decoded;
}

} // namespace NavmarkBrowser
