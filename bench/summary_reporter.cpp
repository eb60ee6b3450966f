/*
 * Hands every batch of benchmark runs to the console reporter and keeps the counters worth
 * quoting, keyed by family and then by page size. When the library finalizes the reporter, the
 * kept figures are printed as a table and then set against the goals. Printing reads only these
 * maps, so a family or size that was not run is left out. The counters read with at() must have
 * been set by the benchmark, because a missing one throws std::out_of_range.
 */
#include "bench/summary_reporter.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>

namespace NavmarkBench {

namespace {

// printf into a string, for the table's fixed-width lines.
template <class... Args>
std::string Format(const char* pszFormat, Args... args) {
    // Longer text is cut to 255 characters, which would also lose the newline at its end. The
    // arguments pass through C varargs, so callers give c_str() instead of a string and cast to
    // long long for %lld.
    char szLine[256];
    std::snprintf(szLine, sizeof szLine, pszFormat, args...);
    return szLine;
}

// max / min - 1 of one counter over the sizes that have it.
double Spread(const std::map<std::int64_t, std::map<std::string, double>>& mapSizes,
              const std::string& strCounter) {
    double dMin = 0.0;
    double dMax = 0.0;
    bool bAny = false;
    for (const auto& [nItems, mapCounters] : mapSizes) {
        const auto it = mapCounters.find(strCounter);
        if (it == mapCounters.end()) {
            continue;
        }
        // The first value found sets both ends; starting from the zeros above would pin the
        // minimum at 0. Sizes at 100 and 120 ns give 120 / 100 - 1 = 0.2, which is printed as 20
        // %.
        dMin = bAny ? std::min(dMin, it->second) : it->second;
        dMax = bAny ? std::max(dMax, it->second) : it->second;
        bAny = true;
    }
    // No value at all, or a minimum of zero, gives 0 instead of a division by zero.
    return bAny && dMin > 0.0 ? dMax / dMin - 1.0 : 0.0;
}

} // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& vecRuns) {
    ConsoleReporter::ReportRuns(vecRuns);
    for (const Run& run : vecRuns) {
        // Without repetitions the iteration run is itself the result. With five repetitions, the
        // five iteration runs are skipped and only their median aggregate is kept, so mean and
        // deviation cannot overwrite it.
        const bool bSingle = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        const bool bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred || !(bSingle || bMedian)) {
            continue;
        }
        const std::string& strFamily = run.run_name.function_name;
        // This test must come before the operator[] below, which creates the entry. The vector is
        // needed because the map sorts families by name and forgets the order they ran in.
        if (m_mapFigures.find(strFamily) == m_mapFigures.end()) {
            m_vecFamilies.push_back(strFamily);
        }
        // The first benchmark argument is the page size: "100000" becomes the key 100000.
        // std::stoll throws when the text does not begin with a number, so a benchmark reported
        // here needs a size argument.
        Figures& figures = m_mapFigures[strFamily][std::stoll(run.run_name.args)];
        for (const auto& [strName, counter] : run.counters) {
            figures[strName] = counter.value;
        }
    }
}

// The pointer leads into m_mapFigures; it stays valid as later runs are added, since a std::map
// does not move its entries.
const SummaryReporter::Figures* SummaryReporter::Find(const std::string& strFamily,
                                                      std::int64_t nItems) const {
    const auto itFamily = m_mapFigures.find(strFamily);
    if (itFamily == m_mapFigures.end()) {
        return nullptr;
    }
    const auto itSize = itFamily->second.find(nItems);
    return itSize == itFamily->second.end() ? nullptr : &itSize->second;
}

void SummaryReporter::PrintTable(std::ostream& out) const {
    out << Format("%-30s %9s %10s %12s %10s %8s  %s\n", "benchmark", "items", "ns/item", "items/s",
                  "floor ns", "x floor", "page faults/1k items (floor)");
    for (const std::string& strFamily : m_vecFamilies) {
        for (const auto& [nItems, figures] : m_mapFigures.at(strFamily)) {
            // One counter decides which kind of row a benchmark gets: x_floor the speed row here,
            // x_need the memory row in the second loop. The other counters of that row are read
            // with at(), so they must be set along with it.
            if (figures.count("x_floor") != 0) {
                std::string strFaults;
                // Page faults are optional; without them the last column stays blank.
                if (figures.count("faults_per_kitem") != 0) {
                    strFaults = Format("%8.1f (%.1f)", figures.at("faults_per_kitem"),
                                       figures.at("floor_faults_per_kitem"));
                }
                out << Format("%-30s %9lld %10.1f %12.0f %10.1f %8.2f  %s\n", strFamily.c_str(),
                              static_cast<long long>(nItems), figures.at("ns_per_item"),
                              figures.at("items_per_s"), figures.at("floor_ns_per_item"),
                              figures.at("x_floor"), strFaults.c_str());
            }
        }
    }
    for (const std::string& strFamily : m_vecFamilies) {
        for (const auto& [nItems, figures] : m_mapFigures.at(strFamily)) {
            if (figures.count("x_need") != 0) {
                out << Format("%-30s %9lld  peak %.1f B/item, need %.1f B/item: %.2fx need, "
                              "%.2fx text+40 (text %.1f B); "
                              "%.2f allocations/item beyond the floor\n",
                              strFamily.c_str(), static_cast<long long>(nItems),
                              figures.at("peak_bytes_per_item"), figures.at("need_bytes_per_item"),
                              figures.at("x_need"), figures.at("x_text_40"),
                              figures.at("text_bytes_per_item"), figures.at("allocs_per_item"));
            }
        }
    }
}

void SummaryReporter::PrintGoals(std::ostream& out) const {
    out << "\nGoals\n";
    for (const auto& [strFamily, dGoal] :
         {std::pair<const char*, double>{"scan_engine", 1.5}, {"scan_facade", 2.0}}) {
        // The goal is judged at exactly 100000 items; a run that leaves that size out prints no
        // line for it.
        if (const Figures* pFigures = Find(strFamily, 100000)) {
            out << Format("  %-22s at 100000 items: %.2fx floor (goal %.1fx)\n", strFamily,
                          pFigures->at("x_floor"), dGoal);
        }
    }
    const auto itGrowth = m_mapFigures.find("scan_growth");
    if (itGrowth != m_mapFigures.end()) {
        for (const auto& [nItems, figures] : itGrowth->second) {
            out << Format("  scan_engine ns/item at %lld items: %.2fx that at 1000 items, "
                          "measured alternately (goal within 1.2x); the floor's own %.2fx\n",
                          static_cast<long long>(nItems), figures.at("x_reference"),
                          figures.at("floor_x_reference"));
        }
        // Past the caches: the same figures from the 10 000-item page on.
        const auto itFrom = itGrowth->second.find(10000);
        // Sizes are sorted, so the last entry is the largest page. Stepping back from end() needs
        // a non-empty map, which holds because ReportRuns adds a family together with its first
        // size.
        const auto itTo = std::prev(itGrowth->second.end());
        if (itFrom != itGrowth->second.end() && itFrom != itTo) {
            // Both figures are relative to 1000 items, so their quotient compares the largest page
            // with the 10000-item one: 1.32 / 1.10 is shown as 1.20x.
            out << Format("  scan_engine ns/item at %lld items: %.2fx that at 10000 items; the "
                          "floor's own %.2fx\n",
                          static_cast<long long>(itTo->first),
                          itTo->second.at("x_reference") / itFrom->second.at("x_reference"),
                          itTo->second.at("floor_x_reference") /
                              itFrom->second.at("floor_x_reference"));
        }
    }
    const auto itScan = m_mapFigures.find("scan_engine");
    // A spread needs at least two sizes; with one it would always be 0.
    if (itScan != m_mapFigures.end() && itScan->second.size() > 1) {
        out << Format(
            "  scan_engine ns/item from %lld to %lld items, separate runs: spread %.0f %%; "
            "the floor's own spread %.0f %%\n",
            static_cast<long long>(itScan->second.begin()->first),
            static_cast<long long>(itScan->second.rbegin()->first),
            Spread(itScan->second, "ns_per_item") * 100.0,
            Spread(itScan->second, "floor_ns_per_item") * 100.0);
    }
    const auto itMemory = m_mapFigures.find("memory_per_item");
    if (itMemory != m_mapFigures.end() && !itMemory->second.empty()) {
        // Only the largest page is held against the memory goals; the table lists the other sizes.
        const auto& [nItems, figures] = *itMemory->second.rbegin();
        out << Format("  memory_per_item        at %lld items: %.2fx need (goal 2x), %.2fx the "
                      "text in UTF-16 plus 40 bytes (goal 1.5x)\n",
                      static_cast<long long>(nItems), figures.at("x_need"),
                      figures.at("x_text_40"));
    }
}

// The summary goes to the same stream as the console lines, before the base class finishes its own
// output.
void SummaryReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    out << "\nSummary\n";
    PrintTable(out);
    PrintGoals(out);
    ConsoleReporter::Finalize();
}

} // namespace NavmarkBench
