/*
 * Scans through the facade and builds the outcome from the events as they arrive. The handlers are
 * subscribed for the scanner's whole life and write into a member outcome that each scan starts
 * afresh. An item event checks the sender and index, reads the new item back and records it. Once
 * the scan has returned or a subscriber's throw was caught, the recorded items are compared with
 * what the facade gives by position.
 */
#include "facade/navmark_managed_cpp.h"
#include "tests/reliability/scanner.h"

namespace NavmarkReliability {

namespace {

using NavmarkIEHelper::NavmarkManagedCpp;

class FacadeScanner final : public Scanner {
public:
    FacadeScanner() {
        m_facade.add_AddItemEvent({this, &FacadeScanner::OnItemAdded});
        m_facade.add_ProgressStepEvent({this, &FacadeScanner::OnProgressStep});
    }
    // The subscriptions hold this object's address, so a copy would receive no events, yet would
    // unsubscribe on its destruction.
    FacadeScanner(const FacadeScanner&) = delete;
    FacadeScanner& operator=(const FacadeScanner&) = delete;
    ~FacadeScanner() override {
        m_facade.remove_AddItemEvent({this, &FacadeScanner::OnItemAdded});
        m_facade.remove_ProgressStepEvent({this, &FacadeScanner::OnProgressStep});
    }

    bool TextsEndAtFirstNul() const override { return true; }
    bool TakesOwnReferences() const override { return true; }

    ScanOutcome Scan(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems,
                     std::optional<std::uint64_t> optThrowAtEvent) override {
        m_optThrowAtEvent = optThrowAtEvent;
        // The handlers append to this outcome, and an earlier scan has moved its contents out, so
        // it must be fresh before the first event.
        m_outcome = ScanOutcome{};
        try {
            m_outcome.nResult = m_facade.ScanIEDocument(pBrowser, pDocument, nMaxItems);
        } catch (const SubscriberError&) {
            m_outcome.bSubscriberThrew = true;
        }
        CheckDescriptors();
        return std::move(m_outcome);
    }

private:
    void Event() {
        ++m_outcome.nEvents;
        // Item and progress events share this count: if each item is followed by a progress step,
        // event 3 is the second item's.
        if (m_optThrowAtEvent && *m_optThrowAtEvent == m_outcome.nEvents) {
            throw SubscriberError();
        }
    }

    // During its event the new item is the last of the list: its descriptor and text can be
    // read by its index.
    void OnItemAdded(NavmarkManagedCpp& sender, NavmarkManagedCpp::AddItemEventArgs& args) {
        const int nItem = args.ItemIndex();
        if (&sender != &m_facade) {
            m_outcome.vecProblems.emplace_back("an item event came from another facade");
        }
        // The index must equal the number of items recorded so far: 0 for the first, 3 once three
        // are held. An item that could not be read is not recorded, so the events after it are
        // reported here too.
        if (nItem != static_cast<int>(m_outcome.vecItems.size())) {
            m_outcome.vecProblems.push_back("item event " + std::to_string(nItem) + " after " +
                                            std::to_string(m_outcome.vecItems.size()) + " items");
        }
        const auto pInfo = sender.GetLinkInfo(nItem);
        const auto optText = sender.GetLinkString(nItem);
        if (!pInfo || !optText) {
            m_outcome.vecProblems.push_back("item " + std::to_string(nItem) +
                                            " cannot be read during its event");
        } else {
            m_outcome.vecItems.push_back(ScanItem{static_cast<LinkKindEnum>(pInfo->LinkKind()),
                                                  *optText, pInfo->DocIndex(), pInfo->MainIndex(),
                                                  pInfo->SubIndex()});
        }
        // Comes last because it may throw: the item whose event throws is already recorded, and
        // CheckDescriptors expects to find it in the list.
        Event();
    }

    void OnProgressStep(NavmarkManagedCpp& sender, NavmarkManagedCpp::ProgressStepEventArgs&) {
        if (&sender != &m_facade) {
            m_outcome.vecProblems.emplace_back("a progress event came from another facade");
        }
        Event();
    }

    // After the scan the items are reached by position, with the values their events gave.
    void CheckDescriptors() {
        const auto nItems = static_cast<int>(m_outcome.vecItems.size());
        for (int i = 0; i < nItems; ++i) {
            const auto pInfo = m_facade.GetLinkInfoEx(i);
            const ScanItem& item = m_outcome.vecItems[static_cast<std::size_t>(i)];
            // The null test comes first, as the other comparisons read through pInfo. Kind and the
            // three indexes are compared, the text is not.
            if (!pInfo || static_cast<LinkKindEnum>(pInfo->LinkKind()) != item.kind ||
                pInfo->DocIndex() != item.nDoc || pInfo->MainIndex() != item.nMain ||
                pInfo->SubIndex() != item.nSub) {
                m_outcome.vecProblems.push_back("after the scan, item " + std::to_string(i) +
                                                " differs from what its event gave");
            }
        }
        // After 5 recorded items, position 5 must give nothing; after none, position 0 must.
        if (m_facade.GetLinkInfoEx(nItems)) {
            m_outcome.vecProblems.push_back("after the scan the list holds more than the " +
                                            std::to_string(nItems) + " items announced");
        }
    }

    NavmarkManagedCpp m_facade;
    std::optional<std::uint64_t> m_optThrowAtEvent;
    ScanOutcome m_outcome;
};

} // namespace

std::unique_ptr<Scanner> MakeFacadeScanner() {
    return std::make_unique<FacadeScanner>();
}

} // namespace NavmarkReliability
