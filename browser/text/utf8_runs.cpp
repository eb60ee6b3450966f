#include "browser/text/utf8_runs.h"

#include <cstdint>
#include <cstring>

namespace NavmarkBrowser {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

bool InRange(unsigned char ch, unsigned char chLow, unsigned char chHigh) {
    return ch >= chLow && ch <= chHigh;
}

} // namespace

std::size_t WellFormedSequenceLength(std::string_view str, std::size_t nAt) {
    const auto byteAt = [&](std::size_t n) { return static_cast<unsigned char>(str[nAt + n]); };
    const std::size_t nLeft = str.size() - nAt;
    const unsigned char chLead = byteAt(0);
    if (chLead < 0x80) {
        return 1;
    }
    // The second byte's range depends on the lead (no overlong forms, no surrogates, nothing
    // past U+10FFFF); the others are plain trail bytes.
    unsigned char chLow = 0x80;
    unsigned char chHigh = 0xBF;
    std::size_t nLength = 0;
    if (InRange(chLead, 0xC2, 0xDF)) {
        nLength = 2;
    } else if (InRange(chLead, 0xE0, 0xEF)) {
        nLength = 3;
        chLow = chLead == 0xE0 ? 0xA0 : 0x80;
        chHigh = chLead == 0xED ? 0x9F : 0xBF;
    } else if (InRange(chLead, 0xF0, 0xF4)) {
        nLength = 4;
        chLow = chLead == 0xF0 ? 0x90 : 0x80;
        chHigh = chLead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (nLeft < nLength || !InRange(byteAt(1), chLow, chHigh)) {
        return 0;
    }
    for (std::size_t n = 2; n < nLength; ++n) {
        if (!InRange(byteAt(n), 0x80, 0xBF)) {
            return 0;
        }
    }
    return nLength;
}

std::size_t EndOfWellFormed(std::string_view str, std::size_t nAt) {
    while (nAt < str.size()) {
        if (str.size() - nAt >= sizeof(std::uint64_t)) {
            std::uint64_t nWord = 0;
            std::memcpy(&nWord, str.data() + nAt, sizeof nWord);
            if ((nWord & kHighBits) == 0) {
                nAt += sizeof nWord;
                continue;
            }
        }
        const std::size_t nLength = WellFormedSequenceLength(str, nAt);
        if (nLength == 0) {
            return nAt;
        }
        nAt += nLength;
    }
    return nAt;
}

} // namespace NavmarkBrowser
