// A facade's life: its user-data values and list entries, an engine that could not be
// allocated, disposal, and what is left of a facade once it is destroyed.
#include "facade_test_support.h"

#include <climits>
#include <memory>
#include <stdexcept>

namespace FacadeTest {
namespace {

// Other tests in the same process may already have taken values, so the checks are relative to the
// start. If it is 10, the first facade takes 10 and 11, the second 12 and 13, and the counter
// stands at 14.
TEST(FacadeLifetime, ConsecutiveFacadesTakeConsecutivePairs) {
    const std::int32_t nStart = FacadeTestAccess::CallbacksCounter();
    // Each facade takes two values, so the counter is even whenever no facade is being built.
    EXPECT_EQ(nStart % 2, 0);
    const NavmarkManagedCpp first;
    const NavmarkManagedCpp second;
    EXPECT_EQ(FacadeTestAccess::AddItemUserData(first), nStart);
    EXPECT_EQ(FacadeTestAccess::ProgressStepUserData(first), nStart + 1);
    EXPECT_EQ(FacadeTestAccess::AddItemUserData(second), nStart + 2);
    EXPECT_EQ(FacadeTestAccess::ProgressStepUserData(second), nStart + 3);
    EXPECT_EQ(FacadeTestAccess::CallbacksCounter(), nStart + 4);
    // The list has as many entries as values handed out, which lets a value serve as a position in
    // the list.
    EXPECT_EQ(FacadeTestAccess::CallbackObjectCount(), nStart + 4);
}

TEST(FacadeLifetime, EachUserDataValueLeadsToItsFacade) {
    NavmarkManagedCpp first;
    NavmarkManagedCpp second;
    std::vector<Received> vecLog;
    Subscriber a("a", vecLog);
    Subscriber b("b", vecLog);
    first.add_AddItemEvent(a.ItemHandler());
    first.add_ProgressStepEvent(a.StepHandler());
    second.add_AddItemEvent(b.ItemHandler());
    const int nFirst = FacadeTestAccess::AddItemUserData(first);
    NavmarkManagedCpp::ItemAddedCallbackMethod(7, nFirst);
    // Passes the step value to the item method. Both values of a pair lead to the same facade, and
    // the method called decides which event is raised, so this still arrives as an item.
    NavmarkManagedCpp::ItemAddedCallbackMethod(8, nFirst + 1);
    NavmarkManagedCpp::ProgressCallbackMethod(2, 5, nFirst + 1);
    NavmarkManagedCpp::ItemAddedCallbackMethod(9, FacadeTestAccess::AddItemUserData(second));
    EXPECT_EQ(
        vecLog,
        (std::vector<Received>{
            {"a", &first, 7, 0}, {"a", &first, 8, 0}, {"a", &first, 2, 5}, {"b", &second, 9, 0}}));
}

TEST(FacadeLifetime, DestroyedFacadeIsGoneButKeepsItsPositions) {
    NavmarkManagedCpp survivor;
    std::vector<Received> vecLog;
    Subscriber subscriber("s", vecLog);
    survivor.add_AddItemEvent(subscriber.ItemHandler());
    auto pGone = std::make_unique<NavmarkManagedCpp>();
    pGone->add_AddItemEvent(subscriber.ItemHandler());
    pGone->add_ProgressStepEvent(subscriber.StepHandler());
    // Read while the facade still exists, since it cannot be asked for its values after the reset
    // below.
    const int nGone = FacadeTestAccess::AddItemUserData(*pGone);
    // Taken before the destruction and compared after it: the entries must stay, because removing
    // them would shift the positions of facades created later.
    const std::int32_t nCount = FacadeTestAccess::CallbackObjectCount();
    pGone.reset();

    EXPECT_EQ(FacadeTestAccess::CallbackObjectCount(), nCount);
    EXPECT_EQ(FacadeTestAccess::CallbacksCounter(), nCount);
    // A destroyed facade's value is reported as an error and not silently ignored; the subscriber
    // it had is not called.
    EXPECT_THROW(NavmarkManagedCpp::ItemAddedCallbackMethod(0, nGone), std::out_of_range);
    EXPECT_THROW(NavmarkManagedCpp::ProgressCallbackMethod(1, 2, nGone + 1), std::out_of_range);
    EXPECT_TRUE(vecLog.empty());
    const NavmarkManagedCpp next;
    EXPECT_EQ(FacadeTestAccess::AddItemUserData(next), nCount) << "values are never reused";
}

class UnknownUserData : public testing::TestWithParam<int> {};

TEST_P(UnknownUserData, IsOutOfRangeAndRaisesNothing) {
    NavmarkManagedCpp facade;
    std::vector<Received> vecLog;
    Subscriber subscriber("s", vecLog);
    facade.add_AddItemEvent(subscriber.ItemHandler());
    facade.add_ProgressStepEvent(subscriber.StepHandler());
    // Read after the facade above was built, so the counter lies just past that facade's own pair.
    // A literal 0 could not be used as an unknown value, because it may belong to a real facade.
    const int nUserData = GetParam() == 0 ? FacadeTestAccess::CallbacksCounter() : GetParam();
    EXPECT_THROW(NavmarkManagedCpp::ItemAddedCallbackMethod(0, nUserData), std::out_of_range);
    EXPECT_THROW(NavmarkManagedCpp::ProgressCallbackMethod(0, 1, nUserData), std::out_of_range);
    // The same rule seen from the engine's side: the exception has to pass through the helper's
    // callback to its caller.
    EXPECT_THROW(NavmarkIEHelper::ItemAddedCallbackFunction(0, nUserData), std::out_of_range);
    EXPECT_TRUE(vecLog.empty());
}

// 0 stands for the first value not yet handed out.
INSTANTIATE_TEST_SUITE_P(FacadeLifetime, UnknownUserData, testing::Values(0, -1, INT_MIN, INT_MAX));

TEST(FacadeLifetime, FacadeWithoutEngineTakesItsValuesAndFindsNothing) {
    const std::int32_t nStart = FacadeTestAccess::CallbacksCounter();
    NavmarkManagedCpp facade = FacadeTestAccess::MakeWithFailedEngineAllocation();
    EXPECT_FALSE(FacadeTestAccess::HasEngine(facade));
    EXPECT_EQ(FacadeTestAccess::AddItemUserData(facade), nStart);
    EXPECT_EQ(FacadeTestAccess::ProgressStepUserData(facade), nStart + 1);
    // A missing engine does not change the bookkeeping: the facade still adds its two entries, and
    // later facades are numbered as usual.
    EXPECT_EQ(FacadeTestAccess::CallbackObjectCount(), nStart + 2);

    std::vector<Received> vecLog;
    Subscriber subscriber("s", vecLog);
    facade.add_AddItemEvent(subscriber.ItemHandler());
    facade.add_ProgressStepEvent(subscriber.StepHandler());
    NavmarkBrowser::Page page;
    BuildSamplePage(page);
    EXPECT_EQ(Scan(facade, page), 0);
    EXPECT_EQ(facade.ScanIEDocument(nullptr, nullptr, 1), 0) << "nothing happens at all";
    EXPECT_TRUE(vecLog.empty());
    // The page was offered to a scan, so a count of zero shows that the facade turned back before
    // touching the browser or document.
    EXPECT_EQ(page.CallCount(), 0u);
    EXPECT_EQ(facade.GetLinkInfo(0), nullptr);
    EXPECT_EQ(facade.GetLinkInfoEx(0), nullptr);
    EXPECT_EQ(facade.GetLinkString(0), std::nullopt);
    // There is no engine to tear down here, and disposing must cope with that.
    facade.Dispose();
}

TEST(FacadeLifetime, DisposalTearsDownOnceAndKeepsTheSubscribers) {
    NavmarkBrowser::Page page;
    BuildSamplePage(page);
    NavmarkManagedCpp facade;
    std::vector<Received> vecLog;
    Subscriber subscriber("s", vecLog);
    facade.add_AddItemEvent(subscriber.ItemHandler());
    Scan(facade, page);
    // Drops the entries of the successful scan, so that the log below shows just what happens
    // after disposal.
    vecLog.clear();

    facade.Dispose();
    EXPECT_FALSE(FacadeTestAccess::HasEngine(facade));
    // Repeats the disposal to check that the second call finds the engine already gone and does
    // nothing more.
    facade.Dispose();
    page.ResetCallCount();
    EXPECT_EQ(Scan(facade, page), 0);
    EXPECT_EQ(page.CallCount(), 0u);
    EXPECT_TRUE(vecLog.empty());
    EXPECT_EQ(facade.GetLinkInfoEx(0), nullptr);
    // This was the last valid index before disposal, so the empty result comes from the missing
    // engine and not from an index out of range.
    EXPECT_EQ(facade.GetLinkString(nSampleItems - 1), std::nullopt);
    // The facade is still in the list, with its subscribers.
    NavmarkManagedCpp::ItemAddedCallbackMethod(4, FacadeTestAccess::AddItemUserData(facade));
    // The raise needs the list entry and the subscribers but no engine, so it still arrives after
    // disposal.
    EXPECT_EQ(vecLog, (std::vector<Received>{{"s", &facade, 4, 0}}));
}

} // namespace
} // namespace FacadeTest
