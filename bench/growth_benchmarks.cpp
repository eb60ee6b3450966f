// How the time per item grows with the page: scans of the page under test alternate with
// scans of a page of 1 000 items, as many as make up the same number of items, so that both
// are measured under the same conditions of the machine.
#include "bench/measurement.h"
#include "engine/navmark_cpp.h"

#include <algorithm>
#include <memory>

using NavmarkEngine::ComPtr;

namespace NavmarkBench {

namespace {

constexpr std::int64_t kReferenceItems = 1000;

GeneratedPage& ReferencePage() {
    static GeneratedPage s_page = GeneratePage(kReferenceItems);
    return s_page;
}

// Seconds that nRounds scans of the page take, each a first scan of a new engine (or a floor
// walk) on the restored page.
double ScanRounds(GeneratedPage& page, std::int64_t nRounds, bool bEngine) {
    const ComPtr<IUnknown> pDocument = page.page.Document();
    const int nMaxItems = static_cast<int>(page.nSteps);
    double dSeconds = 0.0;
    for (std::int64_t i = 0; i < nRounds; ++i) {
        page.Restore();
        if (bEngine) {
            const auto pEngine = std::make_unique<NavmarkCpp>();
            dSeconds +=
                Seconds([&] { pEngine->ScanIEDocument(nullptr, pDocument.Get(), nMaxItems); });
        } else {
            dSeconds += Seconds([&] { FloorWalk(nullptr, pDocument.Get(), nMaxItems); });
        }
    }
    page.Restore();
    return dSeconds;
}

void ScanGrowth(benchmark::State& state) {
    GeneratedPage& reference = ReferencePage();
    GeneratedPage& page = PageOfSize(state.range(0));
    const std::int64_t nRounds = std::max<std::int64_t>(1, page.nItems / reference.nItems);
    double dEngine = 0.0;
    double dEngineReference = 0.0;
    double dFloor = 0.0;
    double dFloorReference = 0.0;
    for (auto _ : state) {
        const double dSeconds = ScanRounds(page, 1, true);
        state.SetIterationTime(dSeconds);
        dEngine += dSeconds;
        dEngineReference += ScanRounds(reference, nRounds, true);
        dFloor += ScanRounds(page, 1, false);
        dFloorReference += ScanRounds(reference, nRounds, false);
    }
    const auto dIterations = static_cast<double>(state.iterations());
    const double dItems = static_cast<double>(page.nItems) * dIterations;
    const double dReferenceItems = static_cast<double>(reference.nItems * nRounds) * dIterations;
    state.counters["ns_per_item"] = dEngine / dItems * 1e9;
    state.counters["x_reference"] = (dEngine / dItems) / (dEngineReference / dReferenceItems);
    state.counters["floor_x_reference"] = (dFloor / dItems) / (dFloorReference / dReferenceItems);
}

} // namespace

std::vector<Family> GrowthFamilies() {
    return {{.strName = "scan_growth",
             .pfnRun = ScanGrowth,
             .nMinItems = kReferenceItems + 1,
             .dLargePageSeconds = 3.0}};
}

} // namespace NavmarkBench
