// Every browser call of every reference page's scan, faulted in turn, and every notification
// with a throwing subscriber, through the engine and through the facade: the scan survives
// each and leaves exactly what the rules say.
#include "tests/reliability/sweep.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <ostream>

namespace NavmarkReliability {
namespace {

// Reports a sweep: every failure line (up to a bound, then a count) and the totals.
void ExpectClean(const SweepTally& tally) {
    constexpr std::size_t nShown = 20;
    for (std::size_t i = 0; i < tally.vecFailures.size() && i < nShown; ++i) {
        ADD_FAILURE() << tally.vecFailures[i];
    }
    if (tally.vecFailures.size() > nShown) {
        ADD_FAILURE() << tally.vecFailures.size() - nShown << " more faulted scans failed";
    }
    EXPECT_GT(tally.nFaultsInjected, 0u);
    EXPECT_EQ(tally.nFaultsSurvived, tally.nFaultsInjected);
    EXPECT_EQ(tally.nReferencesLeft, 0);
    EXPECT_EQ(tally.nStringsLeft, 0);
}

struct ScannerKind {
    const char* pszName;
    ScannerFactory makeScanner;
};

const ScannerKind g_arrayScanners[] = {
    {"engine", MakeEngineScanner},
    {"facade", MakeFacadeScanner},
};

enum class SweepKind { FailureResult, NullResult, ThrowingSubscriber };

struct SweepCase {
    const ScannerKind* pScanner;
    const ReferencePage* pPage;
    SweepKind kind;
};

const char* SweepKindName(SweepKind kind) {
    switch (kind) {
    case SweepKind::FailureResult:
        return "failure result";
    case SweepKind::NullResult:
        return "null result";
    case SweepKind::ThrowingSubscriber:
        break;
    }
    return "throwing subscriber";
}

// "FacadeEveryKindNullResult"
std::string CaseName(const SweepCase& sweepCase) {
    return NavmarkTestSupport::CamelCaseName(std::string(sweepCase.pScanner->pszName) + " " +
                                             sweepCase.pPage->strName + " " +
                                             SweepKindName(sweepCase.kind));
}

void PrintTo(const SweepCase& sweepCase, std::ostream* pOut) {
    *pOut << CaseName(sweepCase);
}

std::vector<SweepCase> SweepCases() {
    std::vector<SweepCase> vecCases;
    for (const auto& scanner : g_arrayScanners) {
        for (const auto& page : ReferencePages()) {
            for (const SweepKind kind :
                 {SweepKind::FailureResult, SweepKind::NullResult, SweepKind::ThrowingSubscriber}) {
                vecCases.push_back(SweepCase{&scanner, &page, kind});
            }
        }
    }
    return vecCases;
}

class FaultSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweep, EveryFaultIsSurvivedAndLeavesWhatTheRulesSay) {
    const SweepCase& sweepCase = GetParam();
    const PageSource source = SourceOf(*sweepCase.pPage);
    const SweepTally tally =
        sweepCase.kind == SweepKind::ThrowingSubscriber
            ? SweepThrowingSubscriber(source, sweepCase.pScanner->makeScanner)
            : SweepCallFaults(source, sweepCase.pScanner->makeScanner,
                              sweepCase.kind == SweepKind::FailureResult ? FaultKind::FailureResult
                                                                         : FaultKind::NullResult);
    // The reference pages are large enough for the sweep to mean something.
    EXPECT_GT(tally.nCleanCalls, 100u);
    EXPECT_GT(tally.nCleanEvents, 10u);
    ExpectClean(tally);
}

INSTANTIATE_TEST_SUITE_P(ReferencePages, FaultSweep, testing::ValuesIn(SweepCases()),
                         [](const auto& paramInfo) { return CaseName(paramInfo.param); });

} // namespace
} // namespace NavmarkReliability
