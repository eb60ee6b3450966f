// The benchmark program: checks the floor walk against a real scan, then runs every family for
// every page size and ends with a summary table.
//
//   navmark_bench [--navmark_sizes=1000,10000] [--navmark_default_heap] [Google Benchmark flags]
//
// --navmark_default_heap leaves glibc's heap as it comes (its moving trim and mmap thresholds)
// instead of keeping the memory the process frees, so that a first scan's records go into
// pages new to the process whenever the heap has given its top back.
#include "bench/heap_state.h"
#include "bench/measurement.h"
#include "bench/startup_check.h"
#include "bench/summary_reporter.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSizesFlag = "--navmark_sizes=";
constexpr const char* kDefaultHeapFlag = "--navmark_default_heap";

// Whether the flag that leaves the heap as it comes is given; the flag is removed from argv.
bool TakeDefaultHeap(int& argc, char** argv) {
    bool bDefaultHeap = false;
    int nKept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kDefaultHeapFlag) == 0) {
            bDefaultHeap = true;
        } else {
            argv[nKept++] = argv[i];
        }
    }
    argc = nKept;
    argv[argc] = nullptr;
    return bDefaultHeap;
}

// The page sizes named by the flag, or the default ones; the flag is removed from argv.
bool TakeSizes(int& argc, char** argv, std::vector<std::int64_t>& vecSizes) {
    vecSizes = {1000, 10000, 100000, 1000000};
    int nKept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kSizesFlag, std::strlen(kSizesFlag)) != 0) {
            argv[nKept++] = argv[i];
            continue;
        }
        vecSizes.clear();
        std::istringstream in(argv[i] + std::strlen(kSizesFlag));
        std::string strSize;
        while (std::getline(in, strSize, ',')) {
            std::size_t nUsed = 0;
            long long nSize = 0;
            try {
                nSize = std::stoll(strSize, &nUsed);
            } catch (const std::exception&) {
                nUsed = 0;
            }
            if (nUsed != strSize.size() || nSize <= 0 || nSize > 100000000) {
                std::cerr << "navmark_bench: bad page size '" << strSize << "'\n";
                return false;
            }
            vecSizes.push_back(nSize);
        }
    }
    argc = nKept;
    argv[argc] = nullptr;
    return !vecSizes.empty();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::int64_t> vecSizes;
    if (!TakeSizes(argc, argv, vecSizes)) {
        return 2;
    }
    const bool bDefaultHeap = TakeDefaultHeap(argc, argv);
    if (!bDefaultHeap && !NavmarkBench::KeepFreedMemory()) {
        std::cerr << "navmark_bench: the heap refused to keep the memory the process frees\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    if (!NavmarkBench::CheckFloorMatchesScan(std::cerr) ||
        !NavmarkBench::CheckFacadeMatchesScan(std::cerr)) {
        std::cerr << "navmark_bench: the start-up checks failed\n";
        return 1;
    }

    std::vector<NavmarkBench::Family> vecFamilies = NavmarkBench::ScanFamilies();
    for (auto&& vecMore : {NavmarkBench::GrowthFamilies(), NavmarkBench::FacadeFamilies(),
                           NavmarkBench::LoaderFamilies()}) {
        vecFamilies.insert(vecFamilies.end(), vecMore.begin(), vecMore.end());
    }
    // Size by size, so that each page is generated once.
    for (const std::int64_t nSize : vecSizes) {
        for (const auto& family : vecFamilies) {
            if (nSize >= family.nMinItems) {
                auto* pBenchmark =
                    benchmark::RegisterBenchmark(family.strName.c_str(), family.pfnRun)
                        ->Arg(nSize)
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond);
                if (family.dLargePageSeconds > 0.0 && nSize >= NavmarkBench::kLargePage) {
                    pBenchmark->MinTime(family.dLargePageSeconds);
                }
            }
        }
    }
    NavmarkBench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
