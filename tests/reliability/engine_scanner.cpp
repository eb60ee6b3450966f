/*
 * Runs a scan on the engine itself and turns what the engine then holds into a ScanOutcome. For
 * the length of a scan the scanner sits in a per-thread list, and the static callbacks use their
 * user data as a position there to reach its event counter. Items are read from the engine's list
 * after the scan, not gathered from events, and then serve as the reference for the lookups by
 * position.
 */
#include "engine/navmark_cpp.h"
#include "tests/reliability/scanner.h"

#include <string>
#include <vector>

namespace NavmarkReliability {

namespace {

// The engine with its list open to reading in order, so that the lookups by position can be
// checked against it.
class ListedEngine final : public NavmarkCpp {
public:
    const NavmarkEngine::LinkInfoList& List() const { return m_listLinkInfo; }
};

class EngineScanner final : public Scanner {
public:
    ScanOutcome Scan(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems,
                     std::optional<std::uint64_t> optThrowAtEvent) override {
        m_optThrowAtEvent = optThrowAtEvent;
        m_nEvents = 0;
        ScanOutcome outcome;
        // The engine's callbacks are free functions: they find this scanner through the user
        // data, its position in the list of scanners that are scanning.
        const int nUserData = Register(this);
        m_engine.AddItemCallbackFn(OnItemAdded, nUserData);
        m_engine.AddProgressStepCallbackFn(OnProgressStep, nUserData);
        try {
            outcome.nResult = m_engine.ScanIEDocument(pBrowser, pDocument, nMaxItems);
        } catch (const SubscriberError&) {
            // The scan's result is not assigned here, but the steps below still run, so the events
            // counted and the items listed up to the throw are reported.
            outcome.bSubscriberThrew = true;
        }
        // Both callbacks go before Unregister, so that none is left holding a position that no
        // longer exists.
        m_engine.RemoveItemCallbackFn(OnItemAdded, nUserData);
        m_engine.RemoveProgressStepCallbackFn(OnProgressStep, nUserData);
        Unregister(nUserData);
        outcome.nEvents = m_nEvents;
        std::vector<const LinkInfo*> vecRecords(m_engine.List().begin(), m_engine.List().end());
        for (const LinkInfo* pInfo : vecRecords) {
            outcome.vecItems.push_back(ScanItem{pInfo->m_kind, pInfo->m_strText, pInfo->m_nDocIndex,
                                                pInfo->m_nMainIndex, pInfo->m_nSubIndex});
        }
        const auto nItems = static_cast<int>(vecRecords.size());
        for (int i = 0; i < nItems; ++i) {
            if (m_engine.GetLinkInfoEx(i) != vecRecords[static_cast<std::size_t>(i)]) {
                outcome.vecProblems.push_back("GetLinkInfoEx(" + std::to_string(i) +
                                              ") is not the list's item there");
            }
        }
        // With 3 items, positions 0 to 2 must give the list's own records, compared by pointer,
        // and 3 must give null; an empty list is asked for 0.
        if (m_engine.GetLinkInfoEx(nItems) != nullptr) {
            outcome.vecProblems.push_back("GetLinkInfoEx answers past the list's " +
                                          std::to_string(nItems) + " items");
        }
        return outcome;
    }

private:
    static std::vector<EngineScanner*>& Scanning() {
        thread_local std::vector<EngineScanner*> vecScanning;
        return vecScanning;
    }
    static int Register(EngineScanner* pScanner) {
        Scanning().push_back(pScanner);
        return static_cast<int>(Scanning().size() - 1);
    }
    // Cuts the list back to this position, which also drops later entries: scans that overlap on a
    // thread must end in reverse order.
    static void Unregister(int nUserData) {
        Scanning().resize(static_cast<std::size_t>(nUserData));
    }

    void Event() {
        ++m_nEvents;
        // The count rises first, so events are numbered from 1: a value of 3 throws in the third
        // callback, with nEvents at 3.
        if (m_optThrowAtEvent && *m_optThrowAtEvent == m_nEvents) {
            throw SubscriberError();
        }
    }
    static void OnItemAdded(int /*nItem*/, int nUserData) {
        Scanning()[static_cast<std::size_t>(nUserData)]->Event();
    }
    static void OnProgressStep(int /*nCurrent*/, int /*nMax*/, int nUserData) {
        Scanning()[static_cast<std::size_t>(nUserData)]->Event();
    }

    ListedEngine m_engine;
    std::optional<std::uint64_t> m_optThrowAtEvent;
    std::uint64_t m_nEvents = 0;
};

} // namespace

std::unique_ptr<Scanner> MakeEngineScanner() {
    return std::make_unique<EngineScanner>();
}

} // namespace NavmarkReliability
