// Every allocation of every reference page's scan, failed in turn, through the engine and
// through the facade: the scan ends, at most with std::bad_alloc, and leaves nothing behind.
#include "tests/reliability/allocation_sweep.h"

#include <cctype>
#include <gtest/gtest.h>

namespace NavmarkReliability {
namespace {

// The page is held as an index into ReferencePages(), which both the test and the name generator
// look up again.
struct AllocationCase {
    const char* pszScanner;
    ScannerFactory makeScanner;
    std::size_t nPage;
};

// Pairs each page with both scanners, so n pages give 2n cases.
std::vector<AllocationCase> AllocationCases() {
    std::vector<AllocationCase> vecCases;
    for (std::size_t i = 0; i < ReferencePages().size(); ++i) {
        vecCases.push_back({"Engine", MakeEngineScanner, i});
        vecCases.push_back({"Facade", MakeFacadeScanner, i});
    }
    return vecCases;
}

class AllocationSweep : public testing::TestWithParam<AllocationCase> {};

TEST_P(AllocationSweep, EveryFailedAllocationEndsTheScanCleanly) {
    const AllocationTally tally = SweepAllocationFailures(
        SourceOf(ReferencePages()[GetParam().nPage]), GetParam().makeScanner);
    // Prints at most 20 failures to keep the log readable; with more, the comparison of survivors
    // and points below still fails.
    for (std::size_t i = 0; i < tally.vecFailures.size() && i < 20; ++i) {
        ADD_FAILURE() << tally.vecFailures[i];
    }
    // Without a lower bound, a sweep that counted nothing would pass the next check as 0 equal to
    // 0.
    EXPECT_GT(tally.nPoints, 100u);
    EXPECT_EQ(tally.nSurvived, tally.nPoints);
}

// Test names may hold only letters, digits and underscores, so other characters of the page name
// are dropped. Page names must therefore differ in more than punctuation, or two cases would get
// the same name.
INSTANTIATE_TEST_SUITE_P(ReferencePages, AllocationSweep, testing::ValuesIn(AllocationCases()),
                         [](const auto& paramInfo) {
                             std::string strName = paramInfo.param.pszScanner;
                             for (const char ch : ReferencePages()[paramInfo.param.nPage].strName) {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (std::isalnum(static_cast<unsigned char>(ch)) != 0) {
                                     strName.push_back(ch);
                                 }
                             }
                             return strName;
                         });

} // namespace
} // namespace NavmarkReliability
