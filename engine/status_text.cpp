/*
 * Works out the scan's percentage and writes the status line into a fixed buffer, widening each
 * character as it goes.
 */
#include "engine/status_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NavmarkEngine {

std::int32_t ProgressPercentage(std::int32_t nValue, std::int32_t nMax) {
    const double dPercent = static_cast<double>(nValue) / static_cast<double>(nMax) * 100.0;
    const double dTruncated = std::trunc(dPercent);
    // The test is negated so that NaN, from 0 / 0, also lands here; casting it or an out-of-range
    // value would be undefined. An ordinary 5 of 8 gives 62.5 and returns 62.
    if (!(dTruncated >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          dTruncated <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(dTruncated);
}

namespace {

class WideWriter {
public:
    explicit WideWriter(StatusTextBuffer& buffer) : m_buffer(buffer) {}

    void Text(const char* psz) {
        while (*psz != '\0') {
            m_buffer[m_nLength++] = static_cast<OLECHAR>(*psz++);
        }
    }

    void Number(std::int32_t n) {
        // The longest value, -2147483648, takes 11 characters; to_chars adds no NUL, so the loop
        // stops at result.ptr.
        char szDigits[12];
        const auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, n);
        for (const char* p = szDigits; p != result.ptr; ++p) {
            m_buffer[m_nLength++] = static_cast<OLECHAR>(*p);
        }
    }

    void End() { m_buffer[m_nLength] = OLECHAR{0}; }

private:
    StatusTextBuffer& m_buffer;
    std::size_t m_nLength = 0;
};

} // namespace

// The buffer must hold 56 units for the longest line: 33 of fixed text, two numbers of up to 11,
// and the NUL that End writes last.
void FormatStatusText(StatusTextBuffer& buffer, std::int32_t nPercent, std::int32_t nMaxItems) {
    WideWriter writer(buffer);
    writer.Text("Navmark : ");
    writer.Number(nPercent);
    writer.Text(" % of ");
    writer.Number(nMaxItems);
    writer.Text(" items processed.");
    writer.End();
}

} // namespace NavmarkEngine
