// Registering, removing and calling the item-added and progress callbacks.
#include "engine_test_support.h"

namespace EngineTest {
namespace {

// One recorded callback: a letter for the function that ran, the item index or current step, and
// the key it was registered under.
struct Call {
    char chFunction;
    int nFirst;
    int nUserData;
    friend bool operator==(const Call&, const Call&) = default;
};

// The callbacks receive nothing but integers, so they reach the record and the engine through
// these globals.
std::vector<Call> g_vecCalls;
NavmarkCpp* g_pEngine = nullptr;

void ItemA(int nItem, int nUserData) {
    g_vecCalls.push_back({'A', nItem, nUserData});
}
void ItemB(int nItem, int nUserData) {
    g_vecCalls.push_back({'B', nItem, nUserData});
}
void StepA(int nCurrent, int, int nUserData) {
    g_vecCalls.push_back({'A', nCurrent, nUserData});
}

// Removes its own registration during its call.
void ItemRemovingItself(int nItem, int nUserData) {
    g_vecCalls.push_back({'R', nItem, nUserData});
    g_pEngine->RemoveItemCallbackFn(ItemRemovingItself, nUserData);
}

// Adds one larger and one smaller key during its call.
void ItemAddingOthers(int nItem, int nUserData) {
    g_vecCalls.push_back({'N', nItem, nUserData});
    // The first key lies ahead of the walk and the second behind it: called under key 0, this
    // registers 1 and -10.
    g_pEngine->AddItemCallbackFn(ItemB, nUserData + 1);
    g_pEngine->AddItemCallbackFn(ItemB, nUserData - 10);
}

// Removes the entry after its own during its call.
void ItemRemovingNext(int nItem, int nUserData) {
    g_vecCalls.push_back({'X', nItem, nUserData});
    g_pEngine->RemoveItemCallbackFn(ItemA, nUserData + 1);
}

class CallbackRegistry : public testing::Test {
protected:
    CallbackRegistry() {
        // The globals outlive a test, so each fixture starts with an empty record and points
        // g_pEngine at its own engine.
        g_vecCalls.clear();
        g_pEngine = &m_engine;
        // With one link on the page, a callback left registered for the whole scan is called once,
        // with item 0.
        m_page.Top().AddLink(OLESTR("one"), OLESTR("http://x/"));
    }
    // m_engine is destroyed after this body, and the global must not go on pointing at it.
    ~CallbackRegistry() override { g_pEngine = nullptr; }

    std::vector<Call> ScanCalls() {
        // Cleared here so that the result holds the calls of this scan alone, even when a test
        // scans twice.
        g_vecCalls.clear();
        Scan(m_engine, m_page);
        return g_vecCalls;
    }

    TestableEngine m_engine;
    NavmarkBrowser::Page m_page;
};

TEST_F(CallbackRegistry, SameKeyTwiceKeepsTheFirstFunction) {
    EXPECT_TRUE(m_engine.AddItemCallbackFn(ItemA, 7));
    EXPECT_FALSE(m_engine.AddItemCallbackFn(ItemB, 7));
    // The key alone decides: a taken key is refused even for the function already registered under
    // it.
    EXPECT_FALSE(m_engine.AddItemCallbackFn(ItemA, 7));
    EXPECT_EQ(ScanCalls(), (std::vector<Call>{{'A', 0, 7}}));
}

TEST_F(CallbackRegistry, RemoveIgnoresTheFunctionAndReportsAbsentKeys) {
    m_engine.AddItemCallbackFn(ItemA, 7);
    // ItemB was never registered, yet the call removes ItemA's entry because the keys match. The
    // next line then finds key 7 gone.
    EXPECT_TRUE(m_engine.RemoveItemCallbackFn(ItemB, 7));
    EXPECT_FALSE(m_engine.RemoveItemCallbackFn(ItemA, 7));
    EXPECT_FALSE(m_engine.RemoveItemCallbackFn(ItemA, 8));
    EXPECT_TRUE(ScanCalls().empty());
}

TEST_F(CallbackRegistry, CallsInAscendingSignedKeyOrderEachWithItsKey) {
    m_engine.AddItemCallbackFn(ItemA, 5);
    m_engine.AddItemCallbackFn(ItemB, -1);
    m_engine.AddItemCallbackFn(ItemA, 0);
    // Key -1 comes before 0; an unsigned comparison would put it last, after 5.
    EXPECT_EQ(ScanCalls(), (std::vector<Call>{{'B', 0, -1}, {'A', 0, 0}, {'A', 0, 5}}));
}

TEST_F(CallbackRegistry, TheTwoMapsAreIndependent) {
    EXPECT_TRUE(m_engine.AddItemCallbackFn(ItemA, 3));
    EXPECT_TRUE(m_engine.AddProgressStepCallbackFn(StepA, 3));
    // The same key 3 serves both maps. The item call comes first with index 0, then the progress
    // call with current step 1, as items count from zero and steps from one.
    EXPECT_EQ(ScanCalls(), (std::vector<Call>{{'A', 0, 3}, {'A', 1, 3}}));
    EXPECT_TRUE(m_engine.RemoveProgressStepCallbackFn(StepA, 3));
    EXPECT_FALSE(m_engine.RemoveProgressStepCallbackFn(StepA, 3));
    EXPECT_TRUE(m_engine.RemoveItemCallbackFn(ItemA, 3));
}

TEST_F(CallbackRegistry, CallbackMayRemoveItsOwnEntryDuringTheWalk) {
    m_engine.AddItemCallbackFn(ItemA, 1);
    m_engine.AddItemCallbackFn(ItemRemovingItself, 2);
    m_engine.AddItemCallbackFn(ItemB, 3);
    // Key 3 is still reached after key 2 has erased itself, so the walk must not depend on the
    // entry it has just called. The second scan shows that the removal lasted.
    EXPECT_EQ(ScanCalls(), (std::vector<Call>{{'A', 0, 1}, {'R', 0, 2}, {'B', 0, 3}}));
    EXPECT_EQ(ScanCalls(), (std::vector<Call>{{'A', 0, 1}, {'B', 0, 3}}));
}

TEST_F(CallbackRegistry, EntriesChangedDuringTheWalk) {
    // A larger key added during the walk is called in the same walk, a smaller one is not; an
    // entry removed before the walk reaches it is not called.
    m_engine.AddItemCallbackFn(ItemAddingOthers, 0);
    // The callback under key 0 adds keys 1 and -10. The walk goes on to 1, but -10 is already
    // behind it.
    EXPECT_EQ(ScanCalls(), (std::vector<Call>{{'N', 0, 0}, {'B', 0, 1}}));
    m_engine.RemoveItemCallbackFn(ItemB, 1);
    // This entry was registered without ever being called. Left in place, it would run first in
    // the scan below.
    m_engine.RemoveItemCallbackFn(ItemB, -10);
    m_engine.RemoveItemCallbackFn(ItemAddingOthers, 0);

    m_engine.AddItemCallbackFn(ItemRemovingNext, 4);
    m_engine.AddItemCallbackFn(ItemA, 5);
    m_engine.AddItemCallbackFn(ItemB, 6);
    // Key 4 removes key 5 before the walk gets there, and the walk continues with 6.
    EXPECT_EQ(ScanCalls(), (std::vector<Call>{{'X', 0, 4}, {'B', 0, 6}}));
}

TEST_F(CallbackRegistry, IndicesCountFromZeroInEveryScan) {
    m_page.Top().AddLink(OLESTR("two"), OLESTR("http://x/"));
    m_engine.AddItemCallbackFn(ItemA, 0);
    EXPECT_EQ(ScanCalls(), (std::vector<Call>{{'A', 0, 0}, {'A', 1, 0}}));
    // The second scan starts again at index 0 instead of going on with 2 and 3.
    EXPECT_EQ(ScanCalls(), (std::vector<Call>{{'A', 0, 0}, {'A', 1, 0}}));
}

TEST_F(CallbackRegistry, NotificationWithoutRegistrationsDoesNothing) {
    EXPECT_TRUE(ScanCalls().empty());
    // The link is stored even when no callback is there to hear of it.
    EXPECT_EQ(Items(m_engine).size(), 1u);
}

} // namespace
} // namespace EngineTest
