/*
 * Runs the engine's document scan behind the Scanner interface and gathers its result, events and
 * items into a ScanOutcome. Scan puts the scanner into a list, and its index there travels as user
 * data to two static callbacks, which use it to find the scanner and report an event. Event counts
 * and can throw at a chosen number, which imitates a failing subscriber. The index must stay valid
 * while the callbacks are subscribed, so they are removed before it is given up.
 */
#include "engine/navmark_cpp.h"
#include "tests/reliability/scanner.h"

namespace NavmarkReliability {

namespace {

class EngineScanner final : public Scanner {
public:
    ScanOutcome Scan(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems,
                     std::optional<std::uint64_t> optThrowAtEvent) override {
        m_optThrowAtEvent = optThrowAtEvent;
        // Starts from zero for each scan, so the chosen event number does not depend on earlier
        // scans by the same scanner.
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
            outcome.bSubscriberThrew = true;
        }
        m_engine.RemoveItemCallbackFn(OnItemAdded, nUserData);
        m_engine.RemoveProgressStepCallbackFn(OnProgressStep, nUserData);
        Unregister(nUserData);
        outcome.nEvents = m_nEvents;
        // Items are read until the engine returns null, also after a subscriber threw, so the
        // outcome shows what had been collected by then.
        for (int i = 0;; ++i) {
            const LinkInfo* pInfo = m_engine.GetLinkInfoEx(i);
            if (pInfo == nullptr) {
                break;
            }
            outcome.vecItems.push_back(ScanItem{pInfo->m_kind, pInfo->m_strText, pInfo->m_nDocIndex,
                                                pInfo->m_nMainIndex, pInfo->m_nSubIndex});
        }
        return outcome;
    }

private:
    // One list per thread: scanners on two threads can both have index 0 without meeting.
    static std::vector<EngineScanner*>& Scanning() {
        thread_local std::vector<EngineScanner*> vecScanning;
        return vecScanning;
    }
    static int Register(EngineScanner* pScanner) {
        Scanning().push_back(pScanner);
        return static_cast<int>(Scanning().size() - 1);
    }
    // Cuts the list back to this index, dropping any later entries too. Nested scans must
    // therefore end in reverse order: index 1 before index 0.
    static void Unregister(int nUserData) {
        Scanning().resize(static_cast<std::size_t>(nUserData));
    }

    // Item and progress callbacks share one count, which is raised before the comparison. With 3
    // chosen, the third event throws and is itself counted; 0 never matches the first event.
    void Event() {
        ++m_nEvents;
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

    NavmarkCpp m_engine;
    std::optional<std::uint64_t> m_optThrowAtEvent;
    std::uint64_t m_nEvents = 0;
};

} // namespace

std::unique_ptr<Scanner> MakeEngineScanner() {
    return std::make_unique<EngineScanner>();
}

} // namespace NavmarkReliability
