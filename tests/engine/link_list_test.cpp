// The item list: appending, the two lookups and emptying.
#include "engine/nearer_end_walk.h"
#include "engine_test_support.h"

#include <list>

using NavmarkEngine::WalkFromNearerEnd;

namespace EngineTest {
namespace {

// Each text becomes one link, so item n of a scan is the n-th text, counted from 0.
NavmarkBrowser::Page PageOfLinks(std::initializer_list<WideString> texts) {
    NavmarkBrowser::Page page;
    for (const auto& strText : texts) {
        page.Top().AddLink(strText, OLESTR("http://x/"));
    }
    return page;
}

TEST(LinkList, EmptyListAnswersNothing) {
    TestableEngine engine;
    for (const int n : {-1, 0, 1}) {
        EXPECT_EQ(engine.GetLinkInfo(n), nullptr);
        EXPECT_EQ(engine.GetLinkInfoEx(n), nullptr);
    }
}

// With three items the last is 2. GetLinkInfo answers for 2 and gives null even for 0 and 1, which
// are in the list; GetLinkInfoEx finds each of the three. For 2 both must return the same record,
// not a copy.
TEST(LinkList, LastItemLookupAnswersOnlyForTheLast) {
    NavmarkBrowser::Page page = PageOfLinks({OLESTR("a"), OLESTR("b"), OLESTR("c")});
    TestableEngine engine;
    Scan(engine, page);
    ASSERT_NE(engine.GetLinkInfo(2), nullptr);
    EXPECT_EQ(engine.GetLinkInfo(2)->m_strText, OLESTR("c"));
    EXPECT_EQ(engine.GetLinkInfo(2), engine.GetLinkInfoEx(2));
    for (const int n : {-1, 0, 1, 3}) {
        EXPECT_EQ(engine.GetLinkInfo(n), nullptr) << n;
    }
    EXPECT_EQ(engine.GetLinkInfoEx(0)->m_strText, OLESTR("a"));
    EXPECT_EQ(engine.GetLinkInfoEx(1)->m_strText, OLESTR("b"));
    EXPECT_EQ(engine.GetLinkInfoEx(3), nullptr);
    EXPECT_EQ(engine.GetLinkInfoEx(-1), nullptr);
}

TEST(LinkList, OneItemList) {
    NavmarkBrowser::Page page = PageOfLinks({OLESTR("only")});
    TestableEngine engine;
    Scan(engine, page);
    ASSERT_NE(engine.GetLinkInfoEx(0), nullptr);
    EXPECT_EQ(engine.GetLinkInfoEx(1), nullptr);
}

TEST(LinkList, ItemIsInTheListBeforeItIsAnnounced) {
    NavmarkBrowser::Page page = PageOfLinks({OLESTR("a"), OLESTR("b"), OLESTR("c")});
    TestableEngine engine;
    Recorder recorder(engine);
    std::vector<const LinkInfo*> vecSeen;
    // While item n is being announced it is the last one, so GetLinkInfo finds it and already
    // gives null for n - 1. A list filled after the call would fail at the first item.
    recorder.onItem = [&](int nItem) {
        const LinkInfo* pInfo = engine.GetLinkInfo(nItem);
        ASSERT_NE(pInfo, nullptr) << nItem;
        EXPECT_EQ(pInfo, engine.GetLinkInfoEx(nItem));
        if (nItem > 0) {
            EXPECT_EQ(engine.GetLinkInfo(nItem - 1), nullptr);
        }
        vecSeen.push_back(pInfo);
    };
    Scan(engine, page);
    EXPECT_EQ(recorder.vecItems, (std::vector<int>{0, 1, 2}));
    // The pointers were taken while the list had one, two and three items, so equality shows that
    // growing it moved no record.
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(engine.GetLinkInfoEx(n), vecSeen[static_cast<std::size_t>(n)])
            << "records keep their addresses while the list grows";
    }
}

TEST(LinkList, EveryScanStartsTheListEmpty) {
    NavmarkBrowser::Page first = PageOfLinks({OLESTR("a"), OLESTR("b"), OLESTR("c")});
    NavmarkBrowser::Page second = PageOfLinks({OLESTR("x")});
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, first);
    Scan(engine, second);
    // Item numbers start at 0 again with the second scan, and its single item replaces the three
    // of the first.
    EXPECT_EQ(recorder.vecItems, (std::vector<int>{0, 1, 2, 0}));
    ASSERT_EQ(Items(engine).size(), 1u);
    EXPECT_EQ(engine.GetLinkInfoEx(0)->m_strText, OLESTR("x"));
}

// Counts every step an iterator takes, to show how far a lookup walks.
class CountingIterator {
public:
    using Inner = std::list<int>::const_iterator;
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using pointer = const int*;
    using reference = const int&;

    // The counter belongs to the caller and is held by pointer, so the steps of copies made during
    // a walk add up in one place. It has to outlive the iterators.
    CountingIterator(Inner it, std::size_t* pSteps) : m_it(it), m_pSteps(pSteps) {}
    const int& operator*() const { return *m_it; }
    CountingIterator& operator++() {
        ++*m_pSteps;
        ++m_it;
        return *this;
    }
    CountingIterator& operator--() {
        ++*m_pSteps;
        --m_it;
        return *this;
    }
    // Position alone decides, and comparing does not count as a step.
    bool operator==(const CountingIterator& other) const { return m_it == other.m_it; }

private:
    Inner m_it;
    std::size_t* m_pSteps;
};

TEST(NearerEndWalk, VisitsAtMostHalfTheNodesRoundedUp) {
    for (std::size_t nSize = 0; nSize <= 9; ++nSize) {
        std::list<int> list;
        for (std::size_t i = 0; i < nSize; ++i) {
            list.push_back(static_cast<int>(i));
        }
        // Runs one number past each end, -1 and nSize, where the walk must return last without
        // taking a step.
        for (long long nItem = -1; nItem <= static_cast<long long>(nSize); ++nItem) {
            std::size_t nSteps = 0;
            const CountingIterator first(list.begin(), &nSteps);
            const CountingIterator last(list.end(), &nSteps);
            const auto it = WalkFromNearerEnd(first, last, nSize, nItem);
            if (nItem < 0 || static_cast<std::size_t>(nItem) >= nSize) {
                EXPECT_TRUE(it == last);
                EXPECT_EQ(nSteps, 0u);
                continue;
            }
            EXPECT_EQ(*it, nItem);
            // A walk of k steps visits k + 1 nodes (from the back, the first step reaches the
            // last node).
            const std::size_t nVisited =
                nSteps + (static_cast<std::size_t>(nItem) < nSize / 2 ? 1 : 0);
            // For size 5 and item 2 the walk goes 3 steps from the back and visits 3 nodes, just
            // the bound (5 + 1) / 2. For size 4 and item 1 it goes 1 step from the front and
            // visits 2 nodes, with the bound at 5 / 2 = 2.
            EXPECT_LE(nVisited, (nSize + 1) / 2) << "size " << nSize << " item " << nItem;
        }
    }
}

// The front is used for items below size / 2. For size 5 that is 2, so the middle item 2 is
// already reached from the back.
TEST(NearerEndWalk, OddMiddleAndSingleItemAreReachedFromTheBack) {
    std::list<int> list{0, 1, 2, 3, 4};
    std::size_t nSteps = 0;
    const CountingIterator first(list.begin(), &nSteps);
    const CountingIterator last(list.end(), &nSteps);
    EXPECT_EQ(*WalkFromNearerEnd(first, last, 5, 2), 2);
    EXPECT_EQ(nSteps, 3u) << "end to 4, 3, 2";
    nSteps = 0;
    EXPECT_EQ(*WalkFromNearerEnd(first, last, 5, 1), 1);
    EXPECT_EQ(nSteps, 1u) << "front to 1";

    // 1 / 2 is 0, so item 0 of a single-item list is not in the front half and takes one step back
    // from the end.
    std::list<int> one{7};
    nSteps = 0;
    EXPECT_EQ(*WalkFromNearerEnd(CountingIterator(one.begin(), &nSteps),
                                 CountingIterator(one.end(), &nSteps), 1, 0),
              7);
    EXPECT_EQ(nSteps, 1u);
}

} // namespace
} // namespace EngineTest
