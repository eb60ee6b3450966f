// The console output of Google Benchmark, followed by a short table of the figures that the
// performance goals name and how they compare with those goals. With repetitions it shows
// their medians.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace NavmarkBench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& vecRuns) override;
    void Finalize() override;

private:
    using Figures = std::map<std::string, double>;

    // The figures of one family at one size, or null.
    const Figures* Find(const std::string& strFamily, std::int64_t nItems) const;
    void PrintTable(std::ostream& out) const;
    void PrintGoals(std::ostream& out) const;

    // Counters by family name, then by page size.
    std::map<std::string, std::map<std::int64_t, Figures>> m_mapFigures;
    std::vector<std::string> m_vecFamilies; // in the order they ran
};

} // namespace NavmarkBench
