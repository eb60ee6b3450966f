/*
 * Checks the host part of an address and brings it to one normal spelling, or gives null when it
 * is no host. Bracketed input is parsed into eight IPv6 pieces and written out again; an opaque
 * host is only checked and percent-encoded. Any other host is decoded, lower-cased or run through
 * IDNA, checked for forbidden bytes, and read as IPv4 when its last label is a number. The IDNA
 * handle is opened on first use and shared by later calls.
 */
#include "browser/url/url_host.h"

#include "browser/text/ascii.h"
#include "browser/url/icu_library.h"
#include "browser/url/percent_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <unicode/uidna.h>
#include <utf8.h>
#include <vector>

namespace NavmarkBrowser {

namespace {

// Code points that no host may hold, and those that no domain may hold besides.
constexpr std::string_view kForbiddenHost{"\0\t\n\r #/:<>?@[\\]^|", 17};

bool IsForbiddenHostByte(char ch) {
    // The view is built with an explicit length because its first character is NUL, so a NUL byte
    // is found as well.
    return kForbiddenHost.find(ch) != std::string_view::npos;
}

// ParseHost tests a domain after decoding it, so a "%" seen here is one that was left over, as in
// "a%zz". Opaque hosts may keep theirs.
bool IsForbiddenDomainByte(char ch) {
    const auto nByte = static_cast<unsigned char>(ch);
    return IsForbiddenHostByte(ch) || nByte < 0x20 || ch == '%' || nByte == 0x7F;
}

bool IsDigitOfRadix(char ch, int nRadix) {
    if (nRadix == 16) {
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    }
    // The upper bound is exclusive: radix 8 ends at "7", radix 10 at "9".
    return ch >= '0' && ch < static_cast<char>('0' + nRadix);
}

int DigitValue(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    // Setting bit 0x20 folds upper case to lower, so "F" and "f" both give 15. The character must
    // already have passed IsDigitOfRadix.
    return (ch | 0x20) - 'a' + 10;
}

// Values above this are all alike to the IPv4 parser: too large.
constexpr std::uint64_t kTooLarge = std::uint64_t{1} << 40;

// One part of an IPv4 address: decimal, octal after "0", hex after "0x"; null when it is none.
std::optional<std::uint64_t> Ipv4Number(std::string_view str) {
    if (str.empty()) {
        return std::nullopt;
    }
    int nRadix = 10;
    if (str.size() >= 2 && str[0] == '0' && (str[1] == 'x' || str[1] == 'X')) {
        // A bare "0x" leaves no digits and counts as 0.
        str.remove_prefix(2);
        nRadix = 16;
    } else if (str.size() >= 2 && str[0] == '0') {
        // A single "0" does not come here and stays decimal; "08" does, and fails because 8 is no
        // octal digit.
        str.remove_prefix(1);
        nRadix = 8;
    }
    std::uint64_t nValue = 0;
    for (const char ch : str) {
        if (!IsDigitOfRadix(ch, nRadix)) {
            return std::nullopt;
        }
        // Capping at each step keeps a long run of digits from wrapping around to a small,
        // valid-looking number. Once reached, the cap holds, since multiplying by 8 or more cannot
        // go below it.
        nValue = std::min(kTooLarge, nValue * static_cast<std::uint64_t>(nRadix) +
                                         static_cast<std::uint64_t>(DigitValue(ch)));
    }
    return nValue;
}

// Empty parts are kept: "a.b." gives "a", "b" and "". There is at least one part even for empty
// input, which lets callers use back() untested. The parts are views into the caller's text.
std::vector<std::string_view> SplitOnDots(std::string_view str) {
    std::vector<std::string_view> vecParts;
    for (;;) {
        const std::size_t nDot = str.find('.');
        vecParts.push_back(str.substr(0, nDot));
        if (nDot == std::string_view::npos) {
            return vecParts;
        }
        str.remove_prefix(nDot + 1);
    }
}

// The domain's last label is a number, so the domain must be an IPv4 address.
bool EndsInNumber(std::string_view strDomain) {
    std::vector<std::string_view> vecParts = SplitOnDots(strDomain);
    // One trailing dot is allowed, so "1.2.3.4." is still judged by its "4".
    if (vecParts.back().empty()) {
        if (vecParts.size() == 1) {
            return false;
        }
        vecParts.pop_back();
    }
    const std::string_view strLast = vecParts.back();
    // Digits alone are enough, even where Ipv4Number would refuse them: "foo.09" must count as
    // ending in a number, so that it is rejected as a bad IPv4 address and not accepted as a name.
    if (!strLast.empty() && strLast.find_first_not_of("0123456789") == std::string_view::npos) {
        return true;
    }
    return Ipv4Number(strLast).has_value();
}

std::optional<std::string> Ipv4Address(std::string_view strDomain) {
    std::vector<std::string_view> vecParts = SplitOnDots(strDomain);
    if (vecParts.back().empty() && vecParts.size() > 1) {
        vecParts.pop_back();
    }
    if (vecParts.size() > 4) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> vecNumbers;
    for (const std::string_view strPart : vecParts) {
        const auto optNumber = Ipv4Number(strPart);
        if (!optNumber) {
            return std::nullopt;
        }
        vecNumbers.push_back(*optNumber);
    }
    // Parts before the last stand for one byte each.
    for (std::size_t n = 0; n + 1 < vecNumbers.size(); ++n) {
        if (vecNumbers[n] > 255) {
            return std::nullopt;
        }
    }
    const std::uint64_t nLast = vecNumbers.back();
    // The last part fills all the bytes that the others leave: with two parts it must be below
    // 2^24, with four below 256. A capped value is above the widest limit, 2^32.
    if (nLast >= (std::uint64_t{1} << (8 * (5 - vecNumbers.size())))) {
        return std::nullopt;
    }
    std::uint64_t nAddress = nLast;
    for (std::size_t n = 0; n + 1 < vecNumbers.size(); ++n) {
        nAddress += vecNumbers[n] << (8 * (3 - n));
    }
    std::string strAddress;
    for (int nShift = 24; nShift >= 0; nShift -= 8) {
        strAddress += std::to_string((nAddress >> nShift) & 0xFF);
        if (nShift > 0) {
            strAddress += '.';
        }
    }
    return strAddress;
}

// The eight pieces of an IPv6 address written between brackets, or null.
std::optional<std::array<std::uint16_t, 8>> Ipv6Pieces(std::string_view str) {
    // Pieces start at zero, so those that "::" skips need no writing. nPiece is the index of the
    // next piece to fill, and optCompress the index of the first piece after "::".
    std::array<std::uint16_t, 8> arrayPieces{};
    std::size_t nPiece = 0;
    std::optional<std::size_t> optCompress;
    std::size_t n = 0;
    const auto fnAt = [&](std::size_t nAt) { return nAt < str.size() ? str[nAt] : '\0'; };
    if (fnAt(0) == ':') {
        if (fnAt(1) != ':') {
            return std::nullopt;
        }
        n = 2;
        // The "::" takes up one piece itself, so it stands for at least one zero.
        optCompress = ++nPiece;
    }
    while (n < str.size()) {
        if (nPiece == 8) {
            return std::nullopt;
        }
        // The colon after a piece is consumed along with that piece, so a colon found here is the
        // second one of "::". Only one "::" may appear, as two would leave the length of each
        // open.
        if (str[n] == ':') {
            if (optCompress) {
                return std::nullopt;
            }
            ++n;
            optCompress = ++nPiece;
            continue;
        }
        unsigned int nValue = 0;
        std::size_t nLength = 0;
        // Stops after four digits; a fifth is then neither "." nor ":" and is refused below.
        while (nLength < 4 && n < str.size() && IsDigitOfRadix(str[n], 16)) {
            nValue = nValue * 16 + static_cast<unsigned int>(DigitValue(str[n]));
            ++n;
            ++nLength;
        }
        if (fnAt(n) == '.') {
            // An IPv4 address in the last two pieces.
            if (nLength == 0 || nPiece > 6) {
                return std::nullopt;
            }
            // The digits just read as hex are the first decimal number, so go back and read them
            // again.
            n -= nLength;
            int nNumbersSeen = 0;
            while (n < str.size()) {
                std::optional<unsigned int> optValue;
                if (nNumbersSeen > 0) {
                    if (str[n] != '.' || nNumbersSeen >= 4) {
                        return std::nullopt;
                    }
                    ++n;
                }
                if (n >= str.size() || str[n] < '0' || str[n] > '9') {
                    return std::nullopt;
                }
                while (n < str.size() && str[n] >= '0' && str[n] <= '9') {
                    const auto nDigit = static_cast<unsigned int>(str[n] - '0');
                    // A digit after a leading zero is refused: "0" is accepted, "01" is not.
                    if (optValue && *optValue == 0) {
                        return std::nullopt;
                    }
                    optValue = optValue ? *optValue * 10 + nDigit : nDigit;
                    if (*optValue > 255) {
                        return std::nullopt;
                    }
                    ++n;
                }
                // Two numbers share a piece, the first in the high byte: "192.168" becomes 192 *
                // 256 + 168, or 0xc0a8.
                arrayPieces[nPiece] =
                    static_cast<std::uint16_t>(arrayPieces[nPiece] * 0x100 + *optValue);
                ++nNumbersSeen;
                if (nNumbersSeen == 2 || nNumbersSeen == 4) {
                    ++nPiece;
                }
            }
            if (nNumbersSeen != 4) {
                return std::nullopt;
            }
            break;
        }
        if (fnAt(n) == ':') {
            ++n;
            // A single colon at the end is an error, while in "1::" another colon still follows.
            if (n >= str.size()) {
                return std::nullopt;
            }
        } else if (n < str.size()) {
            return std::nullopt;
        }
        arrayPieces[nPiece++] = static_cast<std::uint16_t>(nValue);
    }
    // Moves the pieces after "::" to the end, last one first, and zeros into their place. For
    // "1::2:3" they sit at 2 and 3 with nSwaps 2; the 3 goes to index 7, then the 2 to index 6.
    if (optCompress) {
        std::size_t nSwaps = nPiece - *optCompress;
        nPiece = 7;
        while (nPiece != 0 && nSwaps > 0) {
            std::swap(arrayPieces[nPiece], arrayPieces[*optCompress + nSwaps - 1]);
            --nPiece;
            --nSwaps;
        }
    } else if (nPiece != 8) {
        return std::nullopt;
    }
    return arrayPieces;
}

// Lower-case hex pieces; the first longest run of two or more zero pieces becomes "::".
std::string Ipv6Text(const std::array<std::uint16_t, 8>& arrayPieces) {
    // A start of 8 matches no piece, so nothing is shortened unless a run beats length 1. The
    // strict comparison keeps the first of equal runs.
    std::size_t nBestStart = 8;
    std::size_t nBestLength = 1;
    for (std::size_t n = 0; n < 8;) {
        std::size_t nEnd = n;
        while (nEnd < 8 && arrayPieces[nEnd] == 0) {
            ++nEnd;
        }
        if (nEnd - n > nBestLength) {
            nBestStart = n;
            nBestLength = nEnd - n;
        }
        n = nEnd == n ? n + 1 : nEnd;
    }
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string strText = "[";
    bool bIgnoreZero = false;
    for (std::size_t n = 0; n < 8; ++n) {
        if (bIgnoreZero && arrayPieces[n] == 0) {
            continue;
        }
        bIgnoreZero = false;
        if (n == nBestStart) {
            // After an earlier piece its own ":" is already written, so one more completes the
            // "::"; at the start both are needed.
            strText += n == 0 ? "::" : ":";
            bIgnoreZero = true;
            continue;
        }
        std::string strPiece;
        // Digits come lowest first and go in at the front, which leaves no leading zeros: 0x0db8
        // gives "db8". The test for an empty string makes a zero piece print "0".
        for (unsigned int nValue = arrayPieces[n]; nValue != 0 || strPiece.empty(); nValue >>= 4) {
            strPiece.insert(strPiece.begin(), kHex[nValue & 0x0F]);
        }
        strText += strPiece;
        if (n != 7) {
            strText += ':';
        }
    }
    return strText + "]";
}

struct IdnaCloser {
    void operator()(UIDNA* pIdna) const { Icu()->pfnIdnaClose(pIdna); }
};

// Unicode's IDNA processing as browsers configure it: nontransitional, with the bidi and
// joiner checks, without the STD3 rules or DNS length limits.
const UIDNA* Idna() {
    // Initialised once, even with several threads. A failure is kept too: the handle then stays
    // null and DomainToAscii refuses each domain it is given.
    static const std::unique_ptr<UIDNA, IdnaCloser> pIdna =
        []() -> std::unique_ptr<UIDNA, IdnaCloser> {
        const IcuFunctions* pIcu = Icu();
        if (pIcu == nullptr) {
            return nullptr;
        }
        UErrorCode nError = U_ZERO_ERROR;
        std::unique_ptr<UIDNA, IdnaCloser> pOpened(
            pIcu->pfnIdnaOpen(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                  UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
                              &nError));
        return U_SUCCESS(nError) ? std::move(pOpened) : nullptr;
    }();
    return pIdna.get();
}

// The errors that browsers do not hold against a domain (they check hyphens and lengths
// only where DNS itself is asked).
constexpr uint32_t kIgnoredIdnaErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

std::optional<std::string> DomainToAscii(const std::string& strDomain) {
    const UIDNA* pIdna = Idna();
    if (pIdna == nullptr || strDomain.size() > static_cast<std::size_t>(INT32_MAX / 4)) {
        return std::nullopt;
    }
    std::string strAscii(strDomain.size() + 64, '\0');
    // On overflow ICU reports the length it needs, so the second attempt runs with a buffer of
    // that size.
    for (int nAttempt = 0; nAttempt < 2; ++nAttempt) {
        UErrorCode nError = U_ZERO_ERROR;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        const int32_t nLength = Icu()->pfnIdnaNameToAscii(
            pIdna, strDomain.data(), static_cast<int32_t>(strDomain.size()), strAscii.data(),
            static_cast<int32_t>(strAscii.size()), &info, &nError);
        if (nError == U_BUFFER_OVERFLOW_ERROR) {
            strAscii.assign(static_cast<std::size_t>(nLength), '\0');
            continue;
        }
        // The length needs its own test because empty labels are among the ignored errors: a
        // domain of soft hyphens alone maps to nothing.
        if (U_FAILURE(nError) || (info.errors & ~kIgnoredIdnaErrors) != 0 || nLength <= 0) {
            return std::nullopt;
        }
        strAscii.resize(static_cast<std::size_t>(nLength));
        return strAscii;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ParseHost(std::string_view strInput, bool bOpaque) {
    if (strInput.starts_with('[')) {
        if (!strInput.ends_with(']') || strInput.size() < 2) {
            return std::nullopt;
        }
        // "[]" passes the bracket test but fails here, having neither eight pieces nor a "::".
        const auto optPieces = Ipv6Pieces(strInput.substr(1, strInput.size() - 2));
        if (!optPieces) {
            return std::nullopt;
        }
        return Ipv6Text(*optPieces);
    }
    if (bOpaque) {
        for (const char ch : strInput) {
            if (IsForbiddenHostByte(ch)) {
                return std::nullopt;
            }
        }
        // Nothing is decoded or lower-cased on this path, and an empty opaque host gives an empty
        // string, not null.
        return PercentEncoded(strInput, PercentEncodeSet::C0Control);
    }
    if (strInput.empty()) {
        return std::nullopt;
    }
    std::string strDomain = PercentDecoded(strInput);
    // Judged after decoding, so "%C3%A9" counts as non-ASCII although its spelling is ASCII.
    const bool bAscii = std::all_of(strDomain.begin(), strDomain.end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    // A domain in ASCII is taken as written, in lower case, even where a label is no valid
    // punycode; only one with other characters goes through IDNA.
    const auto optAscii = bAscii ? std::optional(AsciiLower(strDomain))
                                 : DomainToAscii(utf8::replace_invalid(strDomain));
    if (!optAscii) {
        return std::nullopt;
    }
    // This must follow decoding and mapping, since they can bring out forbidden bytes: "a%2Fb"
    // holds a "/" only now.
    for (const char ch : *optAscii) {
        if (IsForbiddenDomainByte(ch)) {
            return std::nullopt;
        }
    }
    if (EndsInNumber(*optAscii)) {
        return Ipv4Address(*optAscii);
    }
    return optAscii;
}

} // namespace NavmarkBrowser
