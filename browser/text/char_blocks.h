// Tests of eight bytes, or four UTF-16 code units, at once: the loops that copy, convert or
// escape texts that are mostly ASCII pass over them a word at a time instead of a test per
// character.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace NavmarkBrowser::CharBlocks {

inline constexpr std::size_t kBytes = 8;     // the bytes of a block
inline constexpr std::size_t kWideUnits = 4; // the UTF-16 code units of a block

inline constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = kEachByte * 0x80;

inline std::uint64_t Load(const void* pBlock) {
    std::uint64_t nWord = 0;
    std::memcpy(&nWord, pBlock, sizeof nWord);
    return nWord;
}

// Whether the eight bytes at pBytes are all ASCII.
inline bool AllAscii(const char* pBytes) {
    return (Load(pBytes) & kHighBits) == 0;
}

// Whether some byte of the word lies below nBound (at most 0x80). The test is exact for the
// word as a whole (a borrow can mark a byte wrongly only behind one that is below).
inline bool HasByteBelow(std::uint64_t nWord, unsigned int nBound) {
    return ((nWord - kEachByte * nBound) & ~nWord & kHighBits) != 0;
}

// Whether some byte of the word is nByte.
inline bool HasByte(std::uint64_t nWord, unsigned char nByte) {
    return HasByteBelow(nWord ^ (kEachByte * nByte), 1);
}

// Whether the four UTF-16 code units at pUnits all lie below U+0080 (AllWideAscii) or U+0100
// (AllWideBelow0100). The masks are the same for every 16-bit lane, so whatever the byte order.
template <class Unit>
bool AllWideAscii(const Unit* pUnits) {
    static_assert(sizeof(Unit) == 2);
    return (Load(pUnits) & 0xFF80FF80FF80FF80ULL) == 0;
}

template <class Unit>
bool AllWideBelow0100(const Unit* pUnits) {
    static_assert(sizeof(Unit) == 2);
    return (Load(pUnits) & 0xFF00FF00FF00FF00ULL) == 0;
}

// Four bytes widened to four UTF-16 code units (each byte its own code unit), and back: on a
// little-endian machine by shifts within one word, elsewhere one by one.
template <class Unit>
void Widen4(const void* pBytes, Unit* pUnits) {
    static_assert(sizeof(Unit) == 2);
    const auto* pFrom = static_cast<const unsigned char*>(pBytes);
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t nIn = 0;
        std::memcpy(&nIn, pFrom, sizeof nIn);
        const std::uint64_t nWide = nIn;
        const std::uint64_t nOut = (nWide & 0xFFu) | ((nWide & 0xFF00u) << 8) |
                                   ((nWide & 0xFF0000u) << 16) | ((nWide & 0xFF000000u) << 24);
        std::memcpy(pUnits, &nOut, sizeof nOut);
    } else {
        for (std::size_t k = 0; k < kWideUnits; ++k) {
            pUnits[k] = static_cast<Unit>(pFrom[k]);
        }
    }
}

// The four code units must lie below U+0100.
template <class Unit>
void Narrow4(const Unit* pUnits, void* pBytes) {
    static_assert(sizeof(Unit) == 2);
    auto* pTo = static_cast<unsigned char*>(pBytes);
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t nIn = Load(pUnits);
        const auto nOut =
            static_cast<std::uint32_t>((nIn & 0xFFu) | ((nIn >> 8) & 0xFF00u) |
                                       ((nIn >> 16) & 0xFF0000u) | ((nIn >> 24) & 0xFF000000u));
        std::memcpy(pTo, &nOut, sizeof nOut);
    } else {
        for (std::size_t k = 0; k < kWideUnits; ++k) {
            pTo[k] = static_cast<unsigned char>(pUnits[k]);
        }
    }
}

} // namespace NavmarkBrowser::CharBlocks
