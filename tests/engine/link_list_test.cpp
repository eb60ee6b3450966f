// The item list: appending, the two lookups and emptying.
#include "engine_test_support.h"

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

} // namespace
} // namespace EngineTest
