#include "engine/navmark_cpp.h"
#include "engine/owned_bstr.h"
#include "engine/status_text.h"

#include <cstdint>

using namespace NavmarkEngine;

void NavmarkCpp::UpdateStatusText(std::int32_t nValue) {
    const auto nPreviousValue = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(nValue) - static_cast<std::uint32_t>(m_nProgressStep));
    // The step before computed the previous percentage already, for the same value and total.
    const std::int32_t nPrevious = nPreviousValue == m_nPercentValue && m_nMaxItems == m_nPercentMax
                                       ? m_nPercent
                                       : ProgressPercentage(nPreviousValue, m_nMaxItems);
    const std::int32_t nCurrent = ProgressPercentage(nValue, m_nMaxItems);
    m_nPercentValue = nValue;
    m_nPercentMax = m_nMaxItems;
    m_nPercent = nCurrent;
    if (nPrevious != nCurrent) {
        WriteStatusText(nCurrent);
    }
}

void NavmarkCpp::WriteStatusText(int nPercent) {
    StatusTextBuffer buffer;
    const std::size_t nLength = FormatStatusText(buffer, nPercent, m_nMaxItems);
    const OwnedBstr bstrText = OwnedBstr::Alloc(WideStringView(buffer.data(), nLength));
    if (bstrText) {
        m_pWebBrowser2->put_StatusText(bstrText.Get());
    }
}
