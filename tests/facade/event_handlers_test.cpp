// Handlers and handler lists: equality, order, duplicates, removal of the last equal handler,
// and changes made during a raise.
#include "facade_test_support.h"

#include <stdexcept>

namespace FacadeTest {
namespace {

// The two functions have the same signature and the same empty body, so a handler can tell them
// apart just by address.
void FreeA(NavmarkManagedCpp&, AddItemEventArgs&) {}
void FreeB(NavmarkManagedCpp&, AddItemEventArgs&) {}

// Method and Other share a signature so that a case can change the method and nothing else.
// Inspect is const, for handlers bound to a const target.
struct Base {
    void Method(NavmarkManagedCpp&, AddItemEventArgs&) {}
    void Other(NavmarkManagedCpp&, AddItemEventArgs&) {}
    void Inspect(NavmarkManagedCpp&, AddItemEventArgs&) const {}
};
// Adds nothing to Base; it exists so that a handler made from a Derived pointer can be compared
// with one made from a Base pointer to the same object.
struct Derived : Base {};

Base g_first;
Base g_second;
Derived g_derived;

struct EqualityCase {
    const char* pszName;
    // Factories and not finished handlers: each comparison builds both sides afresh, so equality
    // has to come from the function and target and not from a shared handler object.
    std::function<AddItemEventHandler()> makeLeft;
    std::function<AddItemEventHandler()> makeRight;
    bool bEqual;
};

void PrintTo(const EqualityCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class HandlerEquality : public testing::TestWithParam<EqualityCase> {};

TEST_P(HandlerEquality, SameFunctionOnSameTarget) {
    const EqualityCase& c = GetParam();
    // Compared in both directions, because the two sides may have been built through different
    // constructors or types and equality must be symmetric.
    EXPECT_EQ(c.makeLeft() == c.makeRight(), c.bEqual);
    EXPECT_EQ(c.makeRight() == c.makeLeft(), c.bEqual);
}

// The parameter type turns a Derived pointer into a Base pointer before the handler sees it.
// DerivedTargetAsItsBase relies on this: its left side passes the Derived pointer directly, its
// right side goes through here.
AddItemEventHandler Bound(Base* pTarget, void (Base::*pfn)(NavmarkManagedCpp&, AddItemEventArgs&)) {
    return AddItemEventHandler(pTarget, pfn);
}

// Most of the unequal pairs differ in one respect, the function or the target, so a comparison
// that ignored either of them would fail a case. FreeFunctionAndMethod sets a handler without a
// target against one that has one.
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlerEquality,
    testing::Values(
        EqualityCase{"SameFreeFunction", [] { return AddItemEventHandler(&FreeA); },
                     [] { return AddItemEventHandler(&FreeA); }, true},
        EqualityCase{"OtherFreeFunction", [] { return AddItemEventHandler(&FreeA); },
                     [] { return AddItemEventHandler(&FreeB); }, false},
        EqualityCase{"SameMethodSameTarget", [] { return Bound(&g_first, &Base::Method); },
                     [] { return Bound(&g_first, &Base::Method); }, true},
        EqualityCase{"SameMethodOtherTarget", [] { return Bound(&g_first, &Base::Method); },
                     [] { return Bound(&g_second, &Base::Method); }, false},
        EqualityCase{"OtherMethodSameTarget", [] { return Bound(&g_first, &Base::Method); },
                     [] { return Bound(&g_first, &Base::Other); }, false},
        EqualityCase{"FreeFunctionAndMethod", [] { return AddItemEventHandler(&FreeA); },
                     [] { return Bound(&g_first, &Base::Method); }, false},
        EqualityCase{"DerivedTargetAsItsBase",
                     [] { return AddItemEventHandler(&g_derived, &Base::Method); },
                     [] { return Bound(&g_derived, &Base::Method); }, true},
        EqualityCase{
            "ConstMethod",
            [] { return AddItemEventHandler(static_cast<const Base*>(&g_first), &Base::Inspect); },
            [] { return AddItemEventHandler(static_cast<const Base*>(&g_first), &Base::Inspect); },
            true}),
    [](const auto& paramInfo) { return paramInfo.param.pszName; });

TEST(Handlers, NullFunctionOrTargetIsRefused) {
    // The casts give the null pointers a type, which selects the constructor under test; the three
    // checks cover a null function, a null target with a valid method, and a valid target with a
    // null method.
    EXPECT_THROW(AddItemEventHandler(static_cast<AddItemEventHandler::Function>(nullptr)),
                 std::invalid_argument);
    EXPECT_THROW(AddItemEventHandler(static_cast<Base*>(nullptr), &Base::Method),
                 std::invalid_argument);
    EXPECT_THROW(
        AddItemEventHandler(
            &g_first, static_cast<void (Base::*)(NavmarkManagedCpp&, AddItemEventArgs&)>(nullptr)),
        std::invalid_argument);
}

// A facade with subscribers A and B that log into one log; raises go straight through the
// bridge's static method with the facade's own user data.
class HandlerLists : public testing::Test {
protected:
    // Calls the bridge directly, so a test can raise an event with any item number and without an
    // engine scan. The user data is what leads the static method back to this facade.
    void Raise(int nItem = 0) {
        NavmarkManagedCpp::ItemAddedCallbackMethod(nItem,
                                                   FacadeTestAccess::AddItemUserData(m_facade));
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> vecNames;
        for (const Received& received : m_vecLog) {
            vecNames.push_back(received.strSubscriber);
        }
        return vecNames;
    }

    NavmarkManagedCpp m_facade;
    // Has to be declared before the subscribers, since members are initialized in declaration
    // order and their initializers use it.
    std::vector<Received> m_vecLog;
    Subscriber m_a{"A", m_vecLog};
    Subscriber m_b{"B", m_vecLog};
    Subscriber m_c{"C", m_vecLog};
};

TEST_F(HandlerLists, DuplicateIsCalledTwiceAndRemovedOnce) {
    m_facade.add_AddItemEvent(m_a.ItemHandler());
    m_facade.add_AddItemEvent(m_a.ItemHandler());
    Raise();
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "A"}));
    m_vecLog.clear();
    // ItemHandler() is asked for a second time here, so the removal has to find its entry by
    // equality and not by the identity of the object that was added.
    m_facade.remove_AddItemEvent(m_a.ItemHandler());
    Raise();
    EXPECT_EQ(Order(), (std::vector<std::string>{"A"}));
}

TEST_F(HandlerLists, RemoveTakesTheLastEqualOccurrence) {
    m_facade.add_AddItemEvent(m_a.ItemHandler());
    m_facade.add_AddItemEvent(m_b.ItemHandler());
    m_facade.add_AddItemEvent(m_a.ItemHandler());
    m_facade.add_AddItemEvent(m_c.ItemHandler());
    m_facade.remove_AddItemEvent(m_a.ItemHandler());
    Raise();
    // The list was A, B, A, C. Taking out the last A leaves A, B, C; taking out the first would
    // have left B, A, C.
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(HandlerLists, RemovingAnAbsentHandlerChangesNothing) {
    // Removes from a list that has had no handler yet; the raise after it must cope with having
    // nobody to call.
    m_facade.remove_AddItemEvent(m_a.ItemHandler());
    Raise();
    EXPECT_TRUE(m_vecLog.empty());
    m_facade.add_AddItemEvent(m_a.ItemHandler());
    m_facade.add_AddItemEvent(m_b.ItemHandler());
    m_facade.remove_AddItemEvent(m_c.ItemHandler());
    // A free function is compared here with entries bound to a target, and must match none of
    // them.
    m_facade.remove_AddItemEvent(AddItemEventHandler(&FreeA));
    Raise();
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(HandlerLists, ListIsEmptyOnceItsLastHandlerIsGone) {
    m_facade.add_AddItemEvent(m_a.ItemHandler());
    m_facade.remove_AddItemEvent(m_a.ItemHandler());
    // The second removal meets a list that is already empty. The raise that follows logs nothing,
    // so B's entry is the only one at the end.
    m_facade.remove_AddItemEvent(m_a.ItemHandler());
    Raise();
    m_facade.add_AddItemEvent(m_b.ItemHandler());
    Raise();
    EXPECT_EQ(Order(), (std::vector<std::string>{"B"}));
}

TEST_F(HandlerLists, ChangesDuringARaiseApplyFromTheNextRaise) {
    // A subscribes C and unsubscribes B during the first raise; that raise still calls B and
    // not C.
    bool bChanged = false;
    m_a.onItem = [&](NavmarkManagedCpp& sender, AddItemEventArgs&) {
        // A is called in all three raises. Without this guard C would be added again each time,
        // and the third raise would call it twice.
        if (!bChanged) {
            bChanged = true;
            sender.add_AddItemEvent(m_c.ItemHandler());
            sender.remove_AddItemEvent(m_b.ItemHandler());
        }
    };
    m_facade.add_AddItemEvent(m_a.ItemHandler());
    m_facade.add_AddItemEvent(m_b.ItemHandler());
    // The first raise goes on with the list it began with, A and B. The changes take effect from
    // the second raise, which calls A and C.
    Raise(0);
    Raise(1);
    Raise(2);
    EXPECT_EQ(m_vecLog, (std::vector<Received>{{"A", &m_facade, 0, 0},
                                               {"B", &m_facade, 0, 0},
                                               {"A", &m_facade, 1, 0},
                                               {"C", &m_facade, 1, 0},
                                               {"A", &m_facade, 2, 0},
                                               {"C", &m_facade, 2, 0}}));
}

TEST_F(HandlerLists, ThrowingHandlerEndsTheRaise) {
    m_a.onItem = [](NavmarkManagedCpp&, AddItemEventArgs&) { throw std::runtime_error("A"); };
    m_facade.add_AddItemEvent(m_a.ItemHandler());
    m_facade.add_AddItemEvent(m_b.ItemHandler());
    EXPECT_THROW(Raise(), std::runtime_error);
    // A's call is logged before its callback throws, so A appears here; the exception ends the
    // raise before B's turn.
    EXPECT_EQ(Order(), (std::vector<std::string>{"A"}));
}

TEST_F(HandlerLists, TheTwoEventsKeepSeparateLists) {
    m_facade.add_AddItemEvent(m_a.ItemHandler());
    m_facade.add_ProgressStepEvent(m_b.StepHandler());
    // A is subscribed to items but not to steps, so this must do nothing. If the events shared one
    // list, it could cost A its item subscription.
    m_facade.remove_ProgressStepEvent(m_a.StepHandler());
    NavmarkManagedCpp::ProgressCallbackMethod(3, 9,
                                              FacadeTestAccess::ProgressStepUserData(m_facade));
    Raise(4);
    EXPECT_EQ(m_vecLog, (std::vector<Received>{{"B", &m_facade, 3, 9}, {"A", &m_facade, 4, 0}}));
}

TEST(HandlerListsInAScan, ChangedItemIndexIsSeenByLaterHandlersOfThatRaiseOnly) {
    NavmarkBrowser::Page page;
    BuildSamplePage(page);
    NavmarkManagedCpp facade;
    std::vector<Received> vecLog;
    Subscriber before("before", vecLog);
    Subscriber changer("changer", vecLog);
    Subscriber after("after", vecLog);
    // The handlers of one raise share the arguments, so the new index reaches those called later.
    // The next raise starts with fresh arguments: for item 1, "before" gets 1 and "after" gets 99.
    changer.onItem = [](NavmarkManagedCpp&, AddItemEventArgs& args) { args.SetItemIndex(99); };
    facade.add_AddItemEvent(before.ItemHandler());
    facade.add_AddItemEvent(changer.ItemHandler());
    facade.add_AddItemEvent(after.ItemHandler());
    Scan(facade, page);
    std::vector<Received> vecBefore;
    std::vector<Received> vecAfter;
    for (int i = 0; i < nSampleItems; ++i) {
        vecBefore.push_back({"before", &facade, i, 0});
        vecAfter.push_back({"after", &facade, 99, 0});
    }
    // The log mixes the three subscribers, so each one's entries are picked out before comparing.
    EXPECT_EQ(Of(vecLog, "before"), vecBefore);
    EXPECT_EQ(Of(vecLog, "after"), vecAfter);
}

} // namespace
} // namespace FacadeTest
