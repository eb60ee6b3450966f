// Every browser call of every reference page's scan, faulted in turn, and every notification
// with a throwing subscriber: the scan survives each and leaves exactly what the rules say.
#include "tests/reliability/sweep.h"

#include <cctype>
#include <gtest/gtest.h>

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

struct CallFaultCase {
    const ReferencePage* pPage;
    FaultKind kind;
};

std::vector<CallFaultCase> CallFaultCases() {
    std::vector<CallFaultCase> vecCases;
    for (const auto& page : ReferencePages()) {
        for (const FaultKind kind : {FaultKind::FailureResult, FaultKind::NullResult}) {
            vecCases.push_back(CallFaultCase{&page, kind});
        }
    }
    return vecCases;
}

std::string CaseName(const std::string& strPage, const char* pszSuffix) {
    std::string str;
    bool bUpper = true;
    for (const char ch : strPage + " " + pszSuffix) {
        if (ch == ' ') {
            bUpper = true;
        } else {
            str.push_back(bUpper ? static_cast<char>(std::toupper(ch)) : ch);
            bUpper = false;
        }
    }
    return str;
}

class EngineCallFaultSweep : public testing::TestWithParam<CallFaultCase> {};

TEST_P(EngineCallFaultSweep, EveryFaultedCallIsSurvived) {
    const SweepTally tally =
        SweepCallFaults(SourceOf(*GetParam().pPage), MakeEngineScanner, GetParam().kind);
    EXPECT_GT(tally.nCleanCalls, 50u);
    ExpectClean(tally);
}

INSTANTIATE_TEST_SUITE_P(ReferencePages, EngineCallFaultSweep, testing::ValuesIn(CallFaultCases()),
                         [](const auto& paramInfo) {
                             return CaseName(paramInfo.param.pPage->strName,
                                             FaultKindName(paramInfo.param.kind));
                         });

class EngineThrowingSubscriberSweep : public testing::TestWithParam<const ReferencePage*> {};

TEST_P(EngineThrowingSubscriberSweep, EveryThrowLeavesNothingBehind) {
    const SweepTally tally = SweepThrowingSubscriber(SourceOf(*GetParam()), MakeEngineScanner);
    EXPECT_GT(tally.nCleanEvents, 10u);
    ExpectClean(tally);
}

std::vector<const ReferencePage*> PagePointers() {
    std::vector<const ReferencePage*> vecPages;
    for (const auto& page : ReferencePages()) {
        vecPages.push_back(&page);
    }
    return vecPages;
}

INSTANTIATE_TEST_SUITE_P(ReferencePages, EngineThrowingSubscriberSweep,
                         testing::ValuesIn(PagePointers()), [](const auto& paramInfo) {
                             return CaseName(paramInfo.param->strName, "");
                         });

} // namespace
} // namespace NavmarkReliability
