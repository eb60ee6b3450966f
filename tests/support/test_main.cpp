#include "browser/memory/accounting.h"
#include "navmark_platform/bstr_account.h"

#include <gtest/gtest.h>

namespace {

// Fails any test that leaves a browser string live, frees one badly, or leaves an in-memory
// browser object alive: "released exactly once" is checked after every test.
class LeakCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        NavmarkPlatform::TakeBadFreeReports();
        m_nLiveAtStart = NavmarkPlatform::GetBstrAccount().nLive;
    }

    void OnTestEnd(const testing::TestInfo&) override {
        const auto account = NavmarkPlatform::GetBstrAccount();
        EXPECT_EQ(account.nLive, m_nLiveAtStart) << "BSTRs left live by the test";
        for (const auto& strReport : NavmarkPlatform::TakeBadFreeReports()) {
            ADD_FAILURE() << strReport;
        }
        EXPECT_EQ(NavmarkBrowser::LiveObjectCount(), 0u) << "in-memory browser objects alive";
        for (const auto& strObject : NavmarkBrowser::DescribeLiveObjects()) {
            ADD_FAILURE() << "still alive: " << strObject;
        }
    }

    std::size_t m_nLiveAtStart = 0;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LeakCheck);
    return RUN_ALL_TESTS();
}
