// The progress percentage and the status-bar text that shows it.
#pragma once

#include "engine/wide_string.h"

#include <array>
#include <cstdint>

namespace NavmarkEngine {

// Room for "Navmark : %d %% of %d items processed." with any two 32-bit values and its NUL.
using StatusTextBuffer = std::array<OLECHAR, 60>;

// nValue / nMax * 100 in double precision, quotient first, truncated toward zero. nMax must not
// be 0. A result outside the 32-bit range gives INT32_MIN, as the x86 conversion does.
std::int32_t ProgressPercentage(std::int32_t nValue, std::int32_t nMax);

// Writes "Navmark : <nPercent> % of <nMaxItems> items processed." with its NUL into buffer.
void FormatStatusText(StatusTextBuffer& buffer, std::int32_t nPercent, std::int32_t nMaxItems);

} // namespace NavmarkEngine
