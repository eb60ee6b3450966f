#include "com/owned_bstr.h"
#include "engine/navmark_cpp.h"
#include "engine/status_text.h"

using namespace NavmarkEngine;

void NavmarkCpp::WriteStatusText(int nPercent) {
    const OwnedBstr bstrText = OwnedBstr::Alloc(m_statusText.Text(nPercent, m_nMaxItems));
    if (bstrText) {
        m_pWebBrowser2->put_StatusText(bstrText.Get());
    }
}
