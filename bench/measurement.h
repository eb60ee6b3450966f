// What every benchmark shares: the generated page of the size under test, timing, and the
// figures reported against the floor.
#pragma once

#include "bench/floor_walk.h"
#include "bench/page_generator.h"
#include "engine/com_ptr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace NavmarkBench {

// The page with nItems records; the last page asked for is kept, so benchmarks that run one
// size after another generate it once.
GeneratedPage& PageOfSize(std::int64_t nItems);

template <class Fn>
double Seconds(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sets the figures of a benchmark that did nUnits units of work per iteration in
// dMeasuredSeconds over all iterations, while the floor walk took dFloorSeconds over as many.
void ReportAgainstFloor(benchmark::State& state, std::int64_t nUnits, double dMeasuredSeconds,
                        double dFloorSeconds);

// Runs, in every iteration, the floor walk and then measured(pBrowser, pDocument, nMaxItems),
// which returns the seconds it measured, each on the freshly restored page. With bBrowser the
// browser object is handed over and nMaxItems is the page's number of steps; without it the
// browser is null.
template <class Measured>
void RunAgainstFloor(benchmark::State& state, GeneratedPage& page, bool bBrowser,
                     Measured measured) {
    const ComPtr<IUnknown> pBrowser = bBrowser ? page.page.Browser() : ComPtr<IUnknown>();
    const ComPtr<IUnknown> pDocument = page.page.Document();
    const int nMaxItems = static_cast<int>(page.nSteps);
    double dFloor = 0.0;
    double dMeasured = 0.0;
    for (auto _ : state) {
        page.Restore();
        dFloor += Seconds([&] { FloorWalk(pBrowser.Get(), pDocument.Get(), nMaxItems); });
        page.Restore();
        const double dSeconds = measured(pBrowser.Get(), pDocument.Get(), nMaxItems);
        state.SetIterationTime(dSeconds);
        dMeasured += dSeconds;
    }
    page.Restore();
    ReportAgainstFloor(state, page.nItems, dMeasured, dFloor);
}

// A benchmark family, run for every page size from nMinItems to nMaxItems. On pages of
// kLargePage items and more it runs for at least dLargePageSeconds of measured time when that
// is set, so that a figure built from few, long iterations gets a few more of them.
struct Family {
    std::string strName;
    void (*pfnRun)(benchmark::State&);
    std::int64_t nMinItems = 0;
    std::int64_t nMaxItems = INT64_MAX;
    double dLargePageSeconds = 0.0;
};
constexpr std::int64_t kLargePage = 100000;

std::vector<Family> ScanFamilies();
std::vector<Family> GrowthFamilies();
std::vector<Family> FacadeFamilies();

} // namespace NavmarkBench
