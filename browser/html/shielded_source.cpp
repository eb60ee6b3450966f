#include "browser/html/shielded_source.h"

#include "browser/text/utf8_runs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <utf8.h>

namespace NavmarkBrowser {

namespace {

// Stand-ins: U+F0000 + c for the controls below U+00A0, U+F0100.. for U+FDD0..U+FDEF and
// U+F0120.. for the two noncharacters at the end of each plane. The escape follows them.
constexpr char32_t kStandInFirst = 0xF0000;
constexpr char32_t kFirstNoncharacters = kStandInFirst + 0x100;
constexpr char32_t kPlaneNoncharacters = kStandInFirst + 0x120;
constexpr char32_t kStandInEnd = kPlaneNoncharacters + 17 * 2;
constexpr char32_t kEscape = 0xF0200;

bool IsControlToShield(char32_t c) {
    return (c >= 0x01 && c <= 0x08) || c == 0x0B || (c >= 0x0E && c <= 0x1F) ||
           (c >= 0x7F && c <= 0x9F);
}

bool IsNoncharacter(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

std::optional<char32_t> StandInFor(char32_t c) {
    if (IsControlToShield(c)) {
        return kStandInFirst + c;
    }
    if (c >= 0xFDD0 && c <= 0xFDEF) {
        return kFirstNoncharacters + (c - 0xFDD0);
    }
    if (IsNoncharacter(c)) {
        return kPlaneNoncharacters + (c >> 16) * 2 + (c & 1);
    }
    return std::nullopt;
}

std::optional<char32_t> ShieldedBy(char32_t c) {
    if (c < kStandInFirst || c >= kStandInEnd) {
        return std::nullopt;
    }
    if (c >= kPlaneNoncharacters) {
        const char32_t nIndex = c - kPlaneNoncharacters;
        return ((nIndex / 2) << 16) | 0xFFFE | (nIndex % 2);
    }
    if (c >= kFirstNoncharacters) {
        return c < kFirstNoncharacters + 0x20
                   ? std::optional<char32_t>(0xFDD0 + (c - kFirstNoncharacters))
                   : std::nullopt;
    }
    const char32_t nControl = c - kStandInFirst;
    return IsControlToShield(nControl) ? std::optional<char32_t>(nControl) : std::nullopt;
}

bool NeedsEscape(char32_t c) {
    return c >= kStandInFirst && c <= kEscape;
}

// Whether the numeric character reference at the start of str ("&#" then digits, in hex after
// an "x") names a code point that must be escaped. The value saturates, so long runs of
// digits cannot overflow.
bool ReferenceNeedsEscape(std::string_view str) {
    if (str.size() < 3 || str[0] != '&' || str[1] != '#') {
        return false;
    }
    std::size_t nAt = 2;
    const bool bHex = str[nAt] == 'x' || str[nAt] == 'X';
    nAt += bHex ? 1 : 0;
    const unsigned nBase = bHex ? 16 : 10;
    unsigned long nValue = 0;
    bool bDigits = false;
    for (; nAt < str.size(); ++nAt) {
        const char ch = str[nAt];
        unsigned nDigit = 0;
        if (ch >= '0' && ch <= '9') {
            nDigit = static_cast<unsigned>(ch - '0');
        } else if (bHex && ch >= 'a' && ch <= 'f') {
            nDigit = static_cast<unsigned>(ch - 'a' + 10);
        } else if (bHex && ch >= 'A' && ch <= 'F') {
            nDigit = static_cast<unsigned>(ch - 'A' + 10);
        } else {
            break;
        }
        bDigits = true;
        nValue = std::min<unsigned long>(nValue * nBase + nDigit, 0x110000);
    }
    return bDigits && NeedsEscape(static_cast<char32_t>(nValue));
}

void AppendCodePoint(std::string& str, char32_t c) {
    utf8::unchecked::append(static_cast<std::uint32_t>(c), std::back_inserter(str));
}

// Calls fnCodePoint(c, nBegin, nEnd) for each well-formed code point of str; bytes outside
// one are passed over.
template <class CodePoint>
void ForEachCodePoint(std::string_view str, CodePoint fnCodePoint) {
    const char* const pBegin = str.data();
    const char* const pEnd = pBegin + str.size();
    const char* pAt = pBegin;
    while (pAt != pEnd) {
        const char* const pInvalid = utf8::find_invalid(pAt, pEnd);
        while (pAt != pInvalid) {
            const char* const pStart = pAt;
            const auto c = static_cast<char32_t>(utf8::unchecked::next(pAt));
            fnCodePoint(c, static_cast<std::size_t>(pStart - pBegin),
                        static_cast<std::size_t>(pAt - pBegin));
        }
        if (pAt != pEnd) {
            ++pAt;
        }
    }
}

// ASCII that shielding never touches: every byte from the space to the tilde but '&'.
constexpr bool IsPlainAscii(unsigned char ch) {
    return ch >= 0x20 && ch < 0x7F && ch != '&';
}

// Whether all eight bytes of a word are plain ASCII (one test for the bulk of a page).
bool IsPlainWord(std::uint64_t nWord) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const auto hasZeroByte = [](std::uint64_t n) { return ((n - kOnes) & ~n & kHigh) != 0; };
    const bool bBelowSpace = ((nWord - kOnes * 0x20) & ~nWord & kHigh) != 0;
    return (nWord & kHigh) == 0 && !bBelowSpace && !hasZeroByte(nWord ^ (kOnes * 0x7F)) &&
           !hasZeroByte(nWord ^ (kOnes * '&'));
}

// As ForEachCodePoint, but only for the code points that shielding may rewrite: plain ASCII
// (IsPlainAscii) is passed over unseen.
template <class CodePoint>
void ForEachCodePointToShield(std::string_view str, CodePoint fnCodePoint) {
    std::size_t nAt = 0;
    while (nAt < str.size()) {
        if (str.size() - nAt >= sizeof(std::uint64_t)) {
            std::uint64_t nWord = 0;
            std::memcpy(&nWord, str.data() + nAt, sizeof nWord);
            if (IsPlainWord(nWord)) {
                nAt += sizeof nWord;
                continue;
            }
        }
        const auto ch = static_cast<unsigned char>(str[nAt]);
        if (IsPlainAscii(ch)) {
            ++nAt;
            continue;
        }
        const std::size_t nLength = WellFormedSequenceLength(str, nAt);
        if (nLength == 0) {
            ++nAt; // passed over, as ForEachCodePoint does
            continue;
        }
        const char* pNext = str.data() + nAt;
        const auto c = static_cast<char32_t>(utf8::unchecked::next(pNext));
        fnCodePoint(c, nAt, nAt + nLength);
        nAt += nLength;
    }
}

// Builds a rewritten copy of a text only once something in it changes.
class Rewrite {
public:
    explicit Rewrite(std::string_view strFrom) : m_strFrom(strFrom) {}

    // Replaces the code points from nBegin to nEnd of the text.
    std::string& Replace(std::size_t nBegin, std::size_t nEnd) {
        m_strTo.append(m_strFrom.substr(m_nCopied, nBegin - m_nCopied));
        m_nCopied = nEnd;
        m_bChanged = true;
        return m_strTo;
    }
    bool Changed() const { return m_bChanged; }
    std::string Finish() && {
        m_strTo.append(m_strFrom.substr(m_nCopied));
        return std::move(m_strTo);
    }

private:
    std::string_view m_strFrom;
    std::string m_strTo;
    std::size_t m_nCopied = 0;
    bool m_bChanged = false;
};

} // namespace

ShieldedSource::ShieldedSource(std::string strUtf8) {
    const std::string_view strSource(strUtf8);
    Rewrite rewrite(strSource);
    std::size_t nGrowth = 0;
    std::size_t nLastEnd = 0;
    ForEachCodePointToShield(strSource, [&](char32_t c, std::size_t nBegin, std::size_t nEnd) {
        const std::optional<char32_t> optStandIn = StandInFor(c);
        const bool bEscape =
            NeedsEscape(c) || (c == '&' && ReferenceNeedsEscape(strSource.substr(nBegin)));
        if (!optStandIn && !bEscape) {
            return;
        }
        std::string& strText = rewrite.Replace(nBegin, nEnd);
        const std::size_t nSizeBefore = strText.size();
        if (bEscape) {
            AppendCodePoint(strText, kEscape);
        }
        AppendCodePoint(strText, optStandIn.value_or(c));
        nGrowth += strText.size() - nSizeBefore - (nEnd - nBegin);
        // A run of rewritten characters needs one entry: no offset falls inside it.
        if (!m_vecGrowth.empty() && nLastEnd == nBegin) {
            m_vecGrowth.back() = {strText.size(), nGrowth};
        } else {
            m_vecGrowth.push_back({strText.size(), nGrowth});
        }
        nLastEnd = nEnd;
    });
    m_strText = rewrite.Changed() ? std::move(rewrite).Finish() : std::move(strUtf8);
}

std::size_t ShieldedSource::OriginalOffset(std::size_t nOffset) const {
    const auto it = std::upper_bound(
        m_vecGrowth.begin(), m_vecGrowth.end(), nOffset,
        [](std::size_t nValue, const Growth& growth) { return nValue < growth.nEnd; });
    return it == m_vecGrowth.begin() ? nOffset : nOffset - std::prev(it)->nTotal;
}

std::string ShieldedSource::TakeOriginal() && {
    std::string strOriginal =
        m_vecGrowth.empty() ? std::move(m_strText) : RestoreShielded(m_strText);
    m_strText.clear();
    m_vecGrowth.clear();
    return strOriginal;
}

bool HoldsShielded(std::string_view str) {
    // Every stand-in and the escape are encoded with a lead byte 0xF3.
    return !str.empty() && std::memchr(str.data(), 0xF3, str.size()) != nullptr;
}

std::string_view RestoredView(std::string_view str, std::string& strStorage) {
    if (!HoldsShielded(str)) {
        return str;
    }
    strStorage = RestoreShielded(str);
    return strStorage;
}

std::string RestoreShielded(std::string_view str) {
    if (!HoldsShielded(str)) {
        return std::string(str);
    }
    Rewrite rewrite(str);
    std::size_t nEscapeBegin = std::string_view::npos; // where a pending escape begins
    ForEachCodePoint(str, [&](char32_t c, std::size_t nBegin, std::size_t nEnd) {
        if (nEscapeBegin != std::string_view::npos) {
            if (nEscapeBegin + 4 == nBegin) { // right after the escape (4 bytes): kept as is
                rewrite.Replace(nEscapeBegin, nBegin);
                nEscapeBegin = std::string_view::npos;
                return;
            }
            nEscapeBegin = std::string_view::npos; // bytes came between: the escape stays
        }
        if (c == kEscape) {
            nEscapeBegin = nBegin;
        } else if (const std::optional<char32_t> optShielded = ShieldedBy(c)) {
            AppendCodePoint(rewrite.Replace(nBegin, nEnd), *optShielded);
        }
    });
    return rewrite.Changed() ? std::move(rewrite).Finish() : std::string(str);
}

} // namespace NavmarkBrowser
