#include "engine/status_text.h"

#include <algorithm>

namespace NavmarkEngine {

namespace {

constexpr WideStringView kBeforePercent = OLESTR("Navmark : ");
constexpr WideStringView kBeforeTotal = OLESTR(" % of ");
constexpr WideStringView kAfterTotal = OLESTR(" items processed.");
// The longest decimal 32-bit value, "-2147483648".
constexpr std::size_t kLongestNumber = 11;
constexpr std::size_t kLongestText = kBeforePercent.size() + kLongestNumber + kBeforeTotal.size() +
                                     kLongestNumber + kAfterTotal.size();

// Writes the piece so that it ends at pEnd; returns where it begins.
OLECHAR* WriteBefore(OLECHAR* pEnd, WideStringView piece) noexcept {
    return std::copy_backward(piece.begin(), piece.end(), pEnd);
}

// Writes the number in decimal so that it ends at pEnd; returns where it begins.
OLECHAR* WriteBefore(OLECHAR* pEnd, std::int32_t n) noexcept {
    // The magnitude in unsigned arithmetic, which holds that of INT32_MIN too.
    std::uint32_t nMagnitude =
        n < 0 ? 0U - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    do {
        *--pEnd = static_cast<OLECHAR>(OLESTR('0') + nMagnitude % 10U);
        nMagnitude /= 10U;
    } while (nMagnitude != 0U);
    if (n < 0) {
        *--pEnd = OLESTR('-');
    }
    return pEnd;
}

} // namespace

WideStringView StatusTextWriter::Text(std::int32_t nPercent, std::int32_t nMaxItems) noexcept {
    static_assert(std::tuple_size_v<decltype(m_buffer)> >= kLongestText);
    OLECHAR* const pBuffer = m_buffer.data();
    OLECHAR* const pEnd = pBuffer + m_buffer.size();
    if (m_nTailStart == m_buffer.size() || nMaxItems != m_nTailMaxItems) {
        OLECHAR* const pTail =
            WriteBefore(WriteBefore(WriteBefore(pEnd, kAfterTotal), nMaxItems), kBeforeTotal);
        m_nTailStart = static_cast<std::size_t>(pTail - pBuffer);
        m_nTailMaxItems = nMaxItems;
    }
    OLECHAR* const pStart =
        WriteBefore(WriteBefore(pBuffer + m_nTailStart, nPercent), kBeforePercent);
    return {pStart, static_cast<std::size_t>(pEnd - pStart)};
}

} // namespace NavmarkEngine
