// What every benchmark shares: the generated page of the size under test, timing, and the
// figures reported against the floor.
#pragma once

#include "bench/floor_browser.h"
#include "bench/floor_walk.h"
#include "bench/page_generator.h"
#include "com/com_ptr.h"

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

// The minor page faults of the process so far: pages it touched for the first time since the
// system gave them (or gave them back).
std::int64_t MinorPageFaults();

// Sets the figures of a benchmark that did nUnits units of work per iteration in
// dMeasuredSeconds over all iterations, while the floor walk took dFloorSeconds over as many.
void ReportAgainstFloor(benchmark::State& state, std::int64_t nUnits, double dMeasuredSeconds,
                        double dFloorSeconds);
// The page faults of the measured operations and of the floor walks, per unit, beside them.
void ReportPageFaults(benchmark::State& state, std::int64_t nUnits, std::int64_t nMeasuredFaults,
                      std::int64_t nFloorFaults);

// Runs, in every iteration, floor(pBrowser, pDocument, nMaxItems) and then measured(pBrowser,
// pDocument, nMaxItems), which return the seconds they measured, each on the freshly restored
// page (restore() puts it back). The page faults are counted around the whole of each, untimed
// parts included. With bBrowser the browser object is handed over and nMaxItems is the page's
// number of steps; without it the browser is null.
template <class Restore, class Floor, class Measured>
void RunAgainstFloorWith(benchmark::State& state, std::int64_t nItems, IUnknown* pBrowser,
                         IUnknown* pDocument, int nMaxItems, Restore restore, Floor floor,
                         Measured measured) {
    double dFloor = 0.0;
    double dMeasured = 0.0;
    std::int64_t nFloorFaults = 0;
    std::int64_t nMeasuredFaults = 0;
    for (auto _ : state) {
        restore();
        const std::int64_t nBeforeFloor = MinorPageFaults();
        dFloor += floor(pBrowser, pDocument, nMaxItems);
        nFloorFaults += MinorPageFaults() - nBeforeFloor;
        restore();
        const std::int64_t nBeforeMeasured = MinorPageFaults();
        const double dSeconds = measured(pBrowser, pDocument, nMaxItems);
        nMeasuredFaults += MinorPageFaults() - nBeforeMeasured;
        state.SetIterationTime(dSeconds);
        dMeasured += dSeconds;
    }
    restore();
    ReportAgainstFloor(state, nItems, dMeasured, dFloor);
    ReportPageFaults(state, nItems, nMeasuredFaults, nFloorFaults);
}

// The floor walk, timed.
inline double TimedFloorWalk(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems) {
    return Seconds([&] { FloorWalk(pBrowser, pDocument, nMaxItems); });
}

// RunAgainstFloorWith the floor walk as the floor.
template <class Restore, class Measured>
void RunAgainstFloorOn(benchmark::State& state, std::int64_t nItems, IUnknown* pBrowser,
                       IUnknown* pDocument, int nMaxItems, Restore restore, Measured measured) {
    RunAgainstFloorWith(state, nItems, pBrowser, pDocument, nMaxItems, restore, TimedFloorWalk,
                        measured);
}

// RunAgainstFloorOn on the in-memory browser's page.
template <class Measured>
void RunAgainstFloor(benchmark::State& state, GeneratedPage& page, bool bBrowser,
                     Measured measured) {
    const NavmarkEngine::ComPtr<IUnknown> pBrowser =
        bBrowser ? page.page.Browser() : NavmarkEngine::ComPtr<IUnknown>();
    const NavmarkEngine::ComPtr<IUnknown> pDocument = page.page.Document();
    RunAgainstFloorOn(
        state, page.nItems, pBrowser.Get(), pDocument.Get(), static_cast<int>(page.nSteps),
        [&] { page.Restore(); }, measured);
}

// The floor browser that shows the page of PageOfSize(nItems), kept like the page.
FloorBrowser& FloorBrowserOfSize(std::int64_t nItems);

// RunAgainstFloorWith on the floor browser of the page, with floor() as the floor.
template <class Floor, class Measured>
void RunAgainstFloorBrowserWith(benchmark::State& state, std::int64_t nItems, bool bBrowser,
                                Floor floor, Measured measured) {
    const GeneratedPage& page = PageOfSize(nItems);
    FloorBrowser& browser = FloorBrowserOfSize(nItems);
    RunAgainstFloorWith(
        state, page.nItems, bBrowser ? browser.Browser() : nullptr, browser.Document(),
        static_cast<int>(page.nSteps), [&] { browser.Restore(); }, floor, measured);
}

// The same with the floor walk there, the least that any scan of the page must pay to the
// browser.
template <class Measured>
void RunAgainstFloorBrowser(benchmark::State& state, std::int64_t nItems, bool bBrowser,
                            Measured measured) {
    RunAgainstFloorBrowserWith(state, nItems, bBrowser, TimedFloorWalk, measured);
}

// A benchmark family, run for every page size from nMinItems up. On pages of
// kLargePage items and more it runs for at least dLargePageSeconds of measured time when that
// is set, so that a figure built from few, long iterations gets a few more of them.
struct Family {
    std::string strName;
    void (*pfnRun)(benchmark::State&);
    std::int64_t nMinItems = 0;
    double dLargePageSeconds = 0.0;
};
constexpr std::int64_t kLargePage = 100000;

std::vector<Family> ScanFamilies();
std::vector<Family> GrowthFamilies();
std::vector<Family> FacadeFamilies();
std::vector<Family> LoaderFamilies();

} // namespace NavmarkBench
