// The progress percentage and the status-bar text that shows it.
#pragma once

#include "com/wide_string.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace NavmarkEngine {

// nValue / nMax * 100 in double precision, quotient first, truncated toward zero. nMax must not
// be 0. A result outside the 32-bit range gives INT32_MIN, as the x86 conversion does. Inline,
// as a scan with a browser computes it at every progress step.
inline std::int32_t ProgressPercentage(std::int32_t nValue, std::int32_t nMax) noexcept {
    const double dPercent = static_cast<double>(nValue) / static_cast<double>(nMax) * 100.0;
    // Truncated toward zero, a value lies in the 32-bit range exactly when it lies strictly
    // between one below the least and one above the greatest; NaN lies nowhere.
    constexpr double kBelowLeast = static_cast<double>(INT32_MIN) - 1.0;
    constexpr double kAboveGreatest = static_cast<double>(INT32_MAX) + 1.0;
    if (dPercent > kBelowLeast && dPercent < kAboveGreatest) {
        return static_cast<std::int32_t>(dPercent);
    }
    return INT32_MIN;
}

// Writes "Navmark : <nPercent> % of <nMaxItems> items processed." A scan writes up to a hundred
// of them for one total, so the text is built from its end: the part after the percentage is
// written when the total changes, and each text writes only the percentage and the words before
// it in front of that part.
class StatusTextWriter {
public:
    // The text for the two values, without a NUL; it stays valid until the next call.
    WideStringView Text(std::int32_t nPercent, std::int32_t nMaxItems) noexcept;

private:
    // Room for the text with any two 32-bit values.
    std::array<OLECHAR, 56> m_buffer{};
    // Where the part after the percentage begins, and the total it was written for; the end of
    // the buffer while nothing is written.
    std::size_t m_nTailStart = m_buffer.size();
    std::int32_t m_nTailMaxItems = 0;
};

} // namespace NavmarkEngine
