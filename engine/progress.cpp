/*
 * Shows the scan's progress in the browser's status bar, writing only when the whole percentage
 * changes.
 */
#include "engine/navmark_cpp.h"
#include "engine/owned_bstr.h"
#include "engine/status_text.h"

#include <cstdint>

using namespace NavmarkEngine;

void NavmarkCpp::UpdateStatusText() {
    // The value before this step is worked out again, not stored. With a step of 1 and a total of
    // 200, value 3 stays at 1 percent and writes nothing, while value 4 reaches 2 and writes.
    const std::int32_t nPrevious =
        ProgressPercentage(static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nProgressValue) -
                                                     static_cast<std::uint32_t>(m_nProgressStep)),
                           m_nMaxItems);
    const std::int32_t nCurrent = ProgressPercentage(m_nProgressValue, m_nMaxItems);
    if (nPrevious != nCurrent) {
        WriteStatusText(nCurrent);
    }
}

void NavmarkCpp::WriteStatusText(int nPercent) {
    StatusTextBuffer buffer;
    FormatStatusText(buffer, nPercent, m_nMaxItems);
    const OwnedBstr bstrText = OwnedBstr::Alloc(buffer.data());
    if (bstrText) {
        m_pWebBrowser2->put_StatusText(bstrText.Get());
    }
}
