// The first facades of a process: the process-wide state before them, the values they take,
// and that each raise reaches only the facade that ran the scan. An executable of its own, so
// that no other facade comes first.
#include "facade_test_support.h"

namespace FacadeTest {
namespace {

TEST(FirstFacades, TakeValuesFromZeroAndReachOnlyThemselves) {
    EXPECT_EQ(FacadeTestAccess::CallbacksCounter(), 0);
    EXPECT_EQ(FacadeTestAccess::CallbackObjectCount(), 0);
    EXPECT_EQ(FacadeTestAccess::CallbackObjectCapacity(), 20u);

    NavmarkManagedCpp first;
    NavmarkManagedCpp second;
    EXPECT_EQ(FacadeTestAccess::AddItemUserData(first), 0);
    EXPECT_EQ(FacadeTestAccess::ProgressStepUserData(first), 1);
    EXPECT_EQ(FacadeTestAccess::AddItemUserData(second), 2);
    EXPECT_EQ(FacadeTestAccess::ProgressStepUserData(second), 3);

    std::vector<Received> vecLog;
    Subscriber a("a", vecLog);
    Subscriber b("b", vecLog);
    first.add_AddItemEvent(a.ItemHandler());
    first.add_ProgressStepEvent(a.StepHandler());
    second.add_AddItemEvent(b.ItemHandler());
    second.add_ProgressStepEvent(b.StepHandler());
    NavmarkBrowser::Page page;
    page.Top().AddLink(OLESTR("one"), OLESTR("h"));

    Scan(first, page, 1);
    EXPECT_EQ(vecLog, (std::vector<Received>{{"a", &first, 0, 0}, {"a", &first, 1, 1}}));
    vecLog.clear();
    Scan(second, page, 1);
    EXPECT_EQ(vecLog, (std::vector<Received>{{"b", &second, 0, 0}, {"b", &second, 1, 1}}));

    // The list grows past its first room.
    std::vector<std::unique_ptr<NavmarkManagedCpp>> vecMore;
    for (int i = 0; i < 20; ++i) {
        vecMore.push_back(std::make_unique<NavmarkManagedCpp>());
    }
    EXPECT_EQ(FacadeTestAccess::CallbackObjectCount(), 44);
    EXPECT_EQ(FacadeTestAccess::AddItemUserData(*vecMore.back()), 42);
    vecLog.clear();
    Scan(first, page, 1);
    EXPECT_EQ(vecLog.size(), 2u);
}

} // namespace
} // namespace FacadeTest
