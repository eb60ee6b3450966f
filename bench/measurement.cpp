#include "bench/measurement.h"

#include <memory>
#include <sys/resource.h>

namespace NavmarkBench {

GeneratedPage& PageOfSize(std::int64_t nItems) {
    static std::unique_ptr<GeneratedPage> s_pPage;
    if (!s_pPage || s_pPage->nItems != nItems) {
        // Frees the old page before the new one is built, so the two do not take memory together.
        s_pPage.reset();
        s_pPage = std::make_unique<GeneratedPage>(GeneratePage(nItems));
    }
    return *s_pPage;
}

FloorBrowser& FloorBrowserOfSize(std::int64_t nItems) {
    static std::unique_ptr<FloorBrowser> s_pFloor;
    static std::int64_t s_nItems = -1;
    if (!s_pFloor || s_nItems != nItems) {
        s_pFloor.reset();
        s_pFloor = std::make_unique<FloorBrowser>(PageOfSize(nItems).page.Top());
        s_nItems = nItems;
    }
    return *s_pFloor;
}

std::int64_t MinorPageFaults() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    return static_cast<std::int64_t>(usage.ru_minflt);
}

void ReportPageFaults(benchmark::State& state, std::int64_t nUnits, std::int64_t nMeasuredFaults,
                      std::int64_t nFloorFaults) {
    const double dUnits = static_cast<double>(nUnits) * static_cast<double>(state.iterations());
    if (dUnits == 0.0) {
        return;
    }
    state.counters["faults_per_kitem"] = static_cast<double>(nMeasuredFaults) / dUnits * 1000.0;
    state.counters["floor_faults_per_kitem"] = static_cast<double>(nFloorFaults) / dUnits * 1000.0;
}

void ReportAgainstFloor(benchmark::State& state, std::int64_t nUnits, double dMeasuredSeconds,
                        double dFloorSeconds) {
    const double dUnits = static_cast<double>(nUnits) * static_cast<double>(state.iterations());
    // Without units or a positive time no counter is set.
    if (dUnits == 0.0 || dMeasuredSeconds <= 0.0 || dFloorSeconds <= 0.0) {
        return;
    }
    // 1000 items, 10 iterations, 0.002 s measured and 0.001 s floor give 200 ns per item, 5
    // million items per second and x_floor 2.
    state.counters["ns_per_item"] = dMeasuredSeconds / dUnits * 1e9;
    state.counters["items_per_s"] = dUnits / dMeasuredSeconds;
    state.counters["floor_ns_per_item"] = dFloorSeconds / dUnits * 1e9;
    state.counters["x_floor"] = dMeasuredSeconds / dFloorSeconds;
}

} // namespace NavmarkBench
