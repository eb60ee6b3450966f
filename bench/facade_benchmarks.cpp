// The facade's scan with one subscriber for each of its two events, against the floor walk,
// and the check that it makes the engine's browser calls and two of its own.
#include "bench/call_trace.h"
#include "bench/measurement.h"
#include "bench/startup_check.h"
#include "engine/navmark_cpp.h"
#include "facade/navmark_managed_cpp.h"

#include <memory>

namespace NavmarkBench {

namespace {

using NavmarkIEHelper::NavmarkManagedCpp;

// The cheapest subscriber a client can have: it counts what the events deliver.
class EventCounter {
public:
    void OnItemAdded(NavmarkManagedCpp& /*sender*/, NavmarkManagedCpp::AddItemEventArgs& args) {
        ++m_nItems;
        m_nLastItem = args.ItemIndex();
    }
    void OnProgressStep(NavmarkManagedCpp& /*sender*/,
                        NavmarkManagedCpp::ProgressStepEventArgs& args) {
        ++m_nSteps;
        m_nLastStep = args.Value();
    }

    void Subscribe(NavmarkManagedCpp& facade) {
        facade.add_AddItemEvent({this, &EventCounter::OnItemAdded});
        facade.add_ProgressStepEvent({this, &EventCounter::OnProgressStep});
    }
    void Unsubscribe(NavmarkManagedCpp& facade) {
        facade.remove_AddItemEvent({this, &EventCounter::OnItemAdded});
        facade.remove_ProgressStepEvent({this, &EventCounter::OnProgressStep});
    }

    std::int64_t m_nItems = 0;
    std::int64_t m_nSteps = 0;
    int m_nLastItem = -1;
    int m_nLastStep = 0;
};

// A scan of an empty page empties the facade's list, so that the timed scan after it starts
// from an empty list, as a first scan of a new engine does.
void EmptyTheList(NavmarkManagedCpp& facade) {
    static NavmarkBrowser::Page s_emptyPage;
    facade.ScanIEDocument(nullptr, s_emptyPage.Document().Get(), 0);
}

void FacadeScan(benchmark::State& state) {
    GeneratedPage& page = PageOfSize(state.range(0));
    NavmarkManagedCpp facade;
    EventCounter counter;
    counter.Subscribe(facade);
    RunAgainstFloor(state, page, true, [&](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
        EmptyTheList(facade);
        counter = EventCounter();
        const double dSeconds = Seconds([&] { facade.ScanIEDocument(pBrowser, pDocument, nMax); });
        if (counter.m_nItems != page.nItems || counter.m_nSteps != page.nSteps) {
            state.SkipWithError("the facade's events missed an item or a step");
        }
        return dSeconds;
    });
    EmptyTheList(facade);
    counter.Unsubscribe(facade);
}

} // namespace

std::vector<Family> FacadeFamilies() {
    return {{.strName = "scan_facade", .pfnRun = FacadeScan}};
}

bool CheckFacadeMatchesScan(std::ostream& err) {
    GeneratedPage page = GeneratePage(1000);
    const int nMaxItems = static_cast<int>(page.nSteps);
    const CallTrace scan = TraceOf(page, [&] {
        NavmarkCpp engine;
        engine.ScanIEDocument(page.page.Browser().Get(), page.page.Document().Get(), nMaxItems);
    });
    EventCounter counter;
    const CallTrace facadeScan = TraceOf(page, [&] {
        NavmarkManagedCpp facade;
        counter.Subscribe(facade);
        facade.ScanIEDocument(page.page.Browser().Get(), page.page.Document().Get(), nMaxItems);
        counter.Unsubscribe(facade);
    });
    // The facade holds its own IUnknown references of the browser and the document for the
    // length of the scan: two QueryInterface calls ahead of the engine's.
    bool bOk = true;
    const std::string strDifference = FirstDifference(scan.vecCalls, facadeScan.vecCalls, 2);
    if (!strDifference.empty() || facadeScan.nCalls != scan.nCalls + 2 ||
        facadeScan.vecCalls[0].op != NavmarkBrowser::Operation::QueryInterface ||
        facadeScan.vecCalls[1].op != NavmarkBrowser::Operation::QueryInterface) {
        err << "the facade's scan does not make the engine's browser calls after two "
               "QueryInterface calls: "
            << strDifference << "\n";
        bOk = false;
    }
    if (counter.m_nItems != page.nItems || counter.m_nSteps != page.nSteps ||
        counter.m_nLastItem != page.nItems - 1 || counter.m_nLastStep != page.nSteps) {
        err << "the facade's events delivered " << counter.m_nItems << " items and "
            << counter.m_nSteps << " steps, the page has " << page.nItems << " and " << page.nSteps
            << "\n";
        bOk = false;
    }
    return bOk;
}

} // namespace NavmarkBench
