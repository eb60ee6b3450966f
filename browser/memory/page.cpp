#include "browser/memory/page.h"

#include "browser/memory/objects.h"

using NavmarkEngine::ComPtr;

namespace NavmarkBrowser {

Page::Page() : m_pState(std::make_shared<PageState>()) {}

ComPtr<IUnknown> Page::Browser() const {
    return ComPtr<IUnknown>::Adopt(NewBrowserObject(m_pState));
}

ComPtr<IUnknown> Page::Document() const {
    return ComPtr<IUnknown>::Adopt(NewDocumentObject(m_pState, m_pState->pTop));
}

void Page::ClearRecords() {
    m_pState->vecStatusTexts.clear();
    m_pState->vecWrittenValues.clear();
    m_pState->vecCalls.clear();
    m_pState->bRanOutOfMemory = false;
}

// The counter is raised before it is compared, so 1 hits the first call after a reset.
void Page::FaultCall(std::uint64_t n, Fault fault) {
    m_pState->optFaultyCall = n;
    m_pState->callFault = fault;
}

} // namespace NavmarkBrowser
