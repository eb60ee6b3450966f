/*
 * Converts query text from UTF-8 to a page's encoding with ICU and percent-encodes the result.
 * While ICU converts, a callback notes where in the output a character was dropped; afterwards the
 * output is cut at those places and a character reference is put into each gap. Whatever keeps the
 * conversion from running or finishing leads to the same fallback, the percent-encoded UTF-8
 * bytes.
 */
#include "browser/url/query_encoding.h"

#include "browser/text/ascii.h"
#include "browser/url/icu_library.h"

#include <algorithm>
#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <utility>
#include <vector>

namespace NavmarkBrowser {

namespace {

// unique_ptr calls this only for a non-null converter, which can only have come from a loaded ICU,
// so Icu() needs no null test here.
struct ConverterCloser {
    void operator()(UConverter* pConverter) const { Icu()->pfnConverterClose(pConverter); }
};

bool IsUtf8Like(std::string_view strLabel) {
    const std::string strName = AsciiLower(strLabel);
    return strName.empty() || strName == "utf-8" || strName == "utf-16le" ||
           strName == "utf-16be" || strName == "utf-16" || strName == "replacement";
}

// Where in the output each character that the encoding cannot hold stood.
struct Unmapped {
    const char* pOutput = nullptr;
    std::vector<std::pair<std::size_t, UChar32>> vecAt;
};

void RecordUnmapped(const void* pContext, UConverterFromUnicodeArgs* pArgs, const UChar*, int32_t,
                    UChar32 nCodePoint, UConverterCallbackReason reason, UErrorCode* pError) {
    // ICU also calls back for events such as reset and close, which carry no character to record.
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) {
        return;
    }
    auto* pUnmapped = static_cast<Unmapped*>(const_cast<void*>(pContext));
    pUnmapped->vecAt.emplace_back(static_cast<std::size_t>(pArgs->target - pUnmapped->pOutput),
                                  nCodePoint);
    *pError = U_ZERO_ERROR;
}

} // namespace

std::string QueryInEncoding(std::string_view strUtf8, const std::string& strEncoding,
                            PercentEncodeSet set) {
    // The size limit keeps the buffer below, eight bytes for each input byte, well within the
    // range of int32_t.
    const bool bAscii = std::all_of(strUtf8.begin(), strUtf8.end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (bAscii || IsUtf8Like(strEncoding) ||
        strUtf8.size() > static_cast<std::size_t>(INT32_MAX / 16)) {
        return PercentEncoded(strUtf8, set);
    }
    const IcuFunctions* pIcu = Icu();
    if (pIcu == nullptr) {
        return PercentEncoded(strUtf8, set);
    }
    // One error code serves the next three calls: ICU functions return at once when it already
    // holds a failure, so the single test after them also covers an encoding name that did not
    // open.
    UErrorCode nError = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterCloser> pTarget(
        pIcu->pfnConverterOpen(strEncoding.c_str(), &nError));
    const std::unique_ptr<UConverter, ConverterCloser> pSource(
        pIcu->pfnConverterOpen("UTF-8", &nError));
    // Room for every code point as four bytes and a shift sequence each.
    std::string strBytes(strUtf8.size() * 8 + 16, '\0');
    // The callback measures offsets from this pointer, so strBytes must not be resized or moved
    // before the conversion is over.
    Unmapped unmapped{strBytes.data(), {}};
    pIcu->pfnSetFromUnicodeCallback(pTarget.get(), &RecordUnmapped, &unmapped, nullptr, nullptr,
                                    &nError);
    if (U_FAILURE(nError)) {
        return PercentEncoded(strUtf8, set);
    }
    char* pTargetAt = strBytes.data();
    const char* pSourceAt = strUtf8.data();
    // Without a pivot buffer of the caller's, ICU uses its own and demands that the whole input is
    // flushed in this one call.
    pIcu->pfnConvert(pTarget.get(), pSource.get(), &pTargetAt, strBytes.data() + strBytes.size(),
                     &pSourceAt, strUtf8.data() + strUtf8.size(), nullptr, nullptr, nullptr,
                     nullptr, true, true, &nError);
    if (U_FAILURE(nError)) {
        return PercentEncoded(strUtf8, set);
    }
    const auto nLength = static_cast<std::size_t>(pTargetAt - strBytes.data());
    std::string strOut;
    std::size_t nDone = 0;
    // Japanese U+3042 between "a" and "b" in windows-1252 leaves the bytes "ab" and a record at
    // offset 1, which gives "a%26%2312354%3Bb".
    for (const auto& [nAt, nCodePoint] : unmapped.vecAt) {
        strOut += PercentEncoded(std::string_view(strBytes).substr(nDone, nAt - nDone), set);
        // Written already encoded, because "&" is in no encode set and would otherwise read as a
        // separator in the query.
        strOut += "%26%23" + std::to_string(nCodePoint) + "%3B";
        nDone = nAt;
    }
    strOut += PercentEncoded(std::string_view(strBytes).substr(nDone, nLength - nDone), set);
    return strOut;
}

} // namespace NavmarkBrowser
