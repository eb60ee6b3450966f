// An in-memory browser window: the browser object, its top document and everything below it.
//
//   NavmarkBrowser::Page page;
//   page.Top().AddLink(OLESTR("Home"), OLESTR("http://example.test/"));
//   auto& form = page.Top().AddForm();
//   form.AddInput(OLESTR("text"));
//   engine.ScanIEDocument(page.Browser().Get(), page.Document().Get(), 10);
#pragma once

#include "browser/memory/page_state.h"
#include "com/com_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace NavmarkBrowser {

class Page {
public:
    Page();

    DocumentNode& Top() { return *m_pState->pTop; }
    const std::shared_ptr<DocumentNode>& TopPtr() const { return m_pState->pTop; }
    void SetTop(std::shared_ptr<DocumentNode> pTop) { m_pState->pTop = std::move(pTop); }

    // New references to the browser object and to the top document's object.
    NavmarkEngine::ComPtr<IUnknown> Browser() const;
    NavmarkEngine::ComPtr<IUnknown> Document() const;

    // Faults of the browser object (put_StatusText, QueryInterface for IWebBrowser2).
    FaultTable& BrowserFaults() { return m_pState->browserFaults; }

    // What the engine wrote: status texts in order, and values written into fields.
    const std::vector<WideString>& StatusTexts() const { return m_pState->vecStatusTexts; }
    const std::vector<WrittenValue>& WrittenValues() const { return m_pState->vecWrittenValues; }
    // Forgets those, the calls recorded and whether a call ran out of memory (below).
    void ClearRecords();

    // Browser calls (every operation, QueryInterface included) since the last reset.
    std::uint64_t CallCount() const { return m_pState->nCalls; }
    void ResetCallCount() { m_pState->nCalls = 0; }
    // Makes call number n (counted from the last reset, from 1) take the fault.
    void FaultCall(std::uint64_t n, Fault fault);
    void ClearCallFault() { m_pState->optFaultyCall.reset(); }
    // Records every call with the object it was made on.
    void RecordCalls(bool bRecord) { m_pState->bRecordCalls = bRecord; }
    const std::vector<CallRecord>& Calls() const { return m_pState->vecCalls; }
    // Whether a call on the page's objects ran out of memory (and answered E_OUTOFMEMORY with an
    // empty result, which a scan passes over like any failed call): a scan of the page may then
    // have left out part of it.
    bool RanOutOfMemory() const { return m_pState->bRanOutOfMemory; }

private:
    std::shared_ptr<PageState> m_pState;
};

} // namespace NavmarkBrowser
