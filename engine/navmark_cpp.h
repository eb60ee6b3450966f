// The page scanner engine: walks a document and, depth first, the documents of its frames,
// and collects their links, form fields, embeds and applets into one ordered item list.
#pragma once

#include "com/com_ptr.h"
#include "com/wide_string.h"
#include "engine/callbacks.h"
#include "engine/link_info.h"
#include "engine/link_info_list.h"
#include "engine/status_text.h"

#include <array>
#include <cstdint>
#include <map>

class NavmarkCpp {
public:
    NavmarkCpp();
    ~NavmarkCpp();
    NavmarkCpp(const NavmarkCpp&) = delete;
    NavmarkCpp& operator=(const NavmarkCpp&) = delete;

    // Scans the document that pVoidDoc (an IUnknown) shows; pVoidBrowser (an IUnknown, may be
    // null) is the browser whose status bar shows the progress. Always returns 0. A null
    // document, or a scan started from inside a notification of a running scan, does nothing.
    int ScanIEDocument(void* pVoidBrowser, void* pVoidDoc, int nMaxItems);

    // The record of item nItem if it is the last item of the list, else null.
    const LinkInfo* GetLinkInfo(int nItem) const;
    // The record of item nItem, any position of the list, else null.
    const LinkInfo* GetLinkInfoEx(int nItem) const;

    bool AddItemCallbackFn(ItemAddedCallbackFn pfnItemAddedCallback, int nUserData);
    bool RemoveItemCallbackFn(ItemAddedCallbackFn pfnItemAddedCallback, int nUserData);
    bool AddProgressStepCallbackFn(ProgressStepCallbackFn pfnProgressCallback, int nUserData);
    bool RemoveProgressStepCallbackFn(ProgressStepCallbackFn pfnProgressCallback, int nUserData);

protected:
    // The walk of one document and, depth first, of its frames' documents; nDoc is the scan's
    // document counter. It keeps its own stack, so frames may nest to any depth.
    void RecurseFrames(IHTMLDocument2* pDocument2, int& nDoc);
    // One step of the progress: the counter, the status text when its percentage changes, the
    // notification. Inline, as it runs for every position of every collection.
    void PerformProgressStep() {
        // Wraps like the 32-bit original instead of overflowing.
        const auto nValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nProgressValue) +
                                                      static_cast<std::uint32_t>(m_nProgressStep));
        m_nProgressValue = nValue;
        // With no total every percentage would divide by zero: no text in the whole scan.
        if (m_pWebBrowser2 && m_nMaxItems != 0) {
            // The value is handed over rather than read back: reading it together with its
            // neighbours just after this store would stall the processor on the store.
            UpdateStatusText(nValue);
        }
        OnProgressStep(m_nProgressValue, m_nMaxItems);
    }

    // Records an item and tells the subscribers; inline, as it runs for every item.
    void AddLinkInfo(LinkKindEnum kind, WideStringView wstr, int nDoc, int nIndex, int nSubIndex) {
        m_listLinkInfo.Append(kind, wstr, nDoc, nIndex, nSubIndex);
        OnItemAdded(static_cast<int>(m_listLinkInfo.Size() - 1));
    }
    void ReleaseObjects();

    // The notifications; with no subscriber (the common case) they cost one test.
    void OnItemAdded(int nIndex) {
        if (!m_mapItemAddedCallbacks.empty()) {
            NotifyItemAdded(nIndex);
        }
    }
    void OnProgressStep(int nValue, int nMaxValue) {
        if (!m_mapProgressStepCallbacks.empty()) {
            NotifyProgressStep(nValue, nMaxValue);
        }
    }

    void AddLinks(IHTMLElementCollection* pLinks, int nDoc);
    static void TrimStringLeft(WideStringView& wstr);

    void AddForms(IHTMLElementCollection* pForms, int nDoc);
    void AddInputElement(IHTMLInputElement* pInput, int nDoc, int nFormIndex,
                         int nFormElementIndex);
    void AddSelectElement(IHTMLSelectElement* pSelect, int nDoc, int nFormIndex,
                          int nFormElementIndex);

    void AddEmbeds(IHTMLElementCollection* pEmbeds, int nDoc);
    void AddApplets(IHTMLElementCollection* pApplets, int nDoc);

    // The labels that empty text boxes receive, in the order they are handed out.
    static const std::array<WideString, 13> m_arrayTextBoxValues;
    static const int m_nArrayTextBoxValuesLength;

private:
    void CollectDocument(IHTMLDocument2* pDocument2, int nDoc);
    // Gives the document its index and collects its own items.
    void VisitDocument(IHTMLDocument2* pDocument2, int& nDoc);
    void CollectLink(IHTMLElementCollection* pLinks, LONG nPosition, int nDoc);
    void CollectForm(IHTMLElementCollection* pForms, LONG nFormIndex, int nDoc);
    void CollectFormElement(IHTMLElementCollection* pAll, LONG nElementIndex, int nDoc,
                            int nFormIndex);
    void AddTextBox(IHTMLInputElement* pInput, int nDoc, int nFormIndex, int nFormElementIndex);
    template <class Element>
    void AddNamedObjects(IHTMLElementCollection* pCollection, int nDoc, REFIID riidElement,
                         WideStringView wstrPrefix, LinkKindEnum kind);
    // The status text of the step just taken to nValue, written when its percentage differs
    // from the step before's. Inline, as it runs at every step of a scan with a browser.
    void UpdateStatusText(std::int32_t nValue) {
        const auto nPreviousValue = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(nValue) - static_cast<std::uint32_t>(m_nProgressStep));
        // The step before computed the previous percentage already, for the same value and
        // total.
        const std::int32_t nPrevious =
            nPreviousValue == m_nPercentValue && m_nMaxItems == m_nPercentMax
                ? m_nPercent
                : NavmarkEngine::ProgressPercentage(nPreviousValue, m_nMaxItems);
        const std::int32_t nCurrent = NavmarkEngine::ProgressPercentage(nValue, m_nMaxItems);
        m_nPercentValue = nValue;
        m_nPercentMax = m_nMaxItems;
        m_nPercent = nCurrent;
        if (nPrevious != nCurrent) {
            WriteStatusText(nCurrent);
        }
    }
    void WriteStatusText(int nPercent);
    void NotifyItemAdded(int nIndex);
    void NotifyProgressStep(int nValue, int nMaxValue);
    // AddLinkInfo for the text wstrPrefix followed by wstr, joined in the record's own memory.
    void AddJoinedLinkInfo(LinkKindEnum kind, WideStringView wstrPrefix, WideStringView wstr,
                           int nDoc, int nIndex, int nSubIndex);

protected:
    bool m_bRadioButtonAdded = false;
    std::int32_t m_nTextBoxValueIndex = 0;
    NavmarkEngine::LinkInfoList m_listLinkInfo;
    std::map<int, ItemAddedCallbackFn> m_mapItemAddedCallbacks;
    std::map<int, ProgressStepCallbackFn> m_mapProgressStepCallbacks;
    NavmarkEngine::ComPtr<IWebBrowser2> m_pWebBrowser2;
    // Every scan sets it before it is read; zero until the first scan.
    std::int32_t m_nMaxItems = 0;
    std::int32_t m_nProgressValue = 0;
    std::int32_t m_nProgressStep = 1;

private:
    // True from the start of a scan to its end. The engine has room for one scan at a time,
    // so a scan started from inside one of its own notifications is refused.
    bool m_bScanRunning = false;
    // The percentage that the last status-text step computed, with the value and total it was
    // computed for, which the next step needs again as its previous percentage. A total of 0
    // never reaches the status text, so the first step always computes both.
    std::int32_t m_nPercentValue = 0;
    std::int32_t m_nPercentMax = 0;
    std::int32_t m_nPercent = 0;
    NavmarkEngine::StatusTextWriter m_statusText;
};
