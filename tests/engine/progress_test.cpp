// Progress steps and the status-bar text: the percentage formula to the letter.
#include "engine/status_text.h"
#include "engine_test_support.h"
#include "tests/support/compiled_percentages.h"

#include <algorithm>
#include <limits>
#include <utility>

using NavmarkEngine::ProgressPercentage;
using NavmarkEngine::StatusTextWriter;

namespace EngineTest {
namespace {

// A page whose scan takes exactly nSteps progress steps (one per link).
NavmarkBrowser::Page PageOfSteps(int nSteps) {
    NavmarkBrowser::Page page;
    for (int i = 0; i < nSteps; ++i) {
        page.Top().AddLink(OLESTR("link"), OLESTR("http://x/"));
    }
    return page;
}

WideString StatusText(int nPercent, int nMax) {
    StatusTextWriter writer;
    return WideString(writer.Text(nPercent, nMax));
}

// nMax is the expected number of items, not a limit. nSteps may be larger, and then the percentage
// passes 100.
struct ProgressCase {
    int nMax;
    int nSteps;
    std::vector<int> vecPercents; // every text written, in order (empty: check only the count)
    std::size_t nTexts;
    int nLastPercent;
    // Texts written as each step is announced (empty: not checked).
    std::vector<std::size_t> vecTextsAtStep = {};
};

void PrintTo(const ProgressCase& c, std::ostream* pOut) {
    *pOut << c.nSteps << " steps of " << c.nMax;
}

class StatusTexts : public testing::TestWithParam<ProgressCase> {};

TEST_P(StatusTexts, FollowTheFormula) {
    const ProgressCase& c = GetParam();
    NavmarkBrowser::Page page = PageOfSteps(c.nSteps);
    TestableEngine engine;
    Recorder recorder(engine);
    std::vector<std::size_t> vecTextsSeen;
    // Notes at each step how many texts the page has received so far. The text of a step comes
    // before its announcement, so it is already in that step's count.
    recorder.onProgress = [&](int, int) { vecTextsSeen.push_back(page.StatusTexts().size()); };
    Scan(engine, page, c.nMax);

    if (!c.vecTextsAtStep.empty()) {
        EXPECT_EQ(vecTextsSeen, c.vecTextsAtStep);
    }
    const auto& vecTexts = page.StatusTexts();
    // Ends the test on a wrong count, since back() and the indexing below rely on it.
    ASSERT_EQ(vecTexts.size(), c.nTexts);
    EXPECT_EQ(vecTexts.back(), StatusText(c.nLastPercent, c.nMax));
    for (std::size_t i = 0; i < c.vecPercents.size(); ++i) {
        EXPECT_EQ(vecTexts[i], StatusText(c.vecPercents[i], c.nMax)) << "text " << i;
    }
    ASSERT_EQ(recorder.vecProgress.size(), static_cast<std::size_t>(c.nSteps));
    EXPECT_EQ(recorder.vecProgress.back(), std::make_pair(c.nSteps, c.nMax));
}

// A text is written when the percentage differs from the one before. 100 steps of 100 give 98
// texts because steps 29 and 57 repeat the 28 and 56 of the steps before them. With 10 expected
// and 15 steps the last text says 150: the value is not held at 100.
INSTANTIATE_TEST_SUITE_P(Progress, StatusTexts,
                         testing::Values(ProgressCase{3, 3, {33, 66, 100}, 3, 100},
                                         ProgressCase{10, 15, {10, 20, 30}, 15, 150},
                                         ProgressCase{100, 100, {}, 98, 100},
                                         ProgressCase{1, 2, {100, 200}, 2, 200}));

// A whole scan of nMax steps with nMax expected items, its texts computed while compiling.
template <std::size_t nMax>
ProgressCase WholeScan() {
    const auto scan = NavmarkTestSupport::CompiledWholeScan<nMax>();
    return ProgressCase{scan.nMax,
                        scan.nMax,
                        scan.vecPercents,
                        scan.vecPercents.size(),
                        scan.vecPercents.back(),
                        scan.vecTextsAtStep};
}

// In extended precision every one of these totals puts some text at another step, and 50 and
// 100 write other texts (29 % and 58 % among them).
INSTANTIATE_TEST_SUITE_P(ProgressWholeScans, StatusTexts,
                         testing::Values(WholeScan<50>(), WholeScan<100>(), WholeScan<150>(),
                                         WholeScan<200>(), WholeScan<250>(), WholeScan<300>(),
                                         WholeScan<350>(), WholeScan<400>(), WholeScan<450>(),
                                         WholeScan<500>()));

// An engine scanning again writes exactly the texts that a new engine writes for the same page
// and total, whatever totals its scans before had.
struct RescanCase {
    const char* pszName;
    int nSteps;
    std::vector<int> vecMaxima; // the total of each scan, in order
};

class ReusedEngineStatusTexts : public testing::TestWithParam<RescanCase> {};

TEST_P(ReusedEngineStatusTexts, AreThoseOfANewEngine) {
    TestableEngine reused;
    for (const int nMax : GetParam().vecMaxima) {
        NavmarkBrowser::Page pageNew = PageOfSteps(GetParam().nSteps);
        TestableEngine fresh;
        Scan(fresh, pageNew, nMax);
        NavmarkBrowser::Page pageAgain = PageOfSteps(GetParam().nSteps);
        Scan(reused, pageAgain, nMax);
        EXPECT_EQ(pageAgain.StatusTexts(), pageNew.StatusTexts()) << "total " << nMax;
    }
}

INSTANTIATE_TEST_SUITE_P(Totals, ReusedEngineStatusTexts,
                         testing::Values(RescanCase{"SameTotal", 40, {40, 40}},
                                         RescanCase{"OtherTotals", 40, {40, 7, 250, 40, 1}},
                                         RescanCase{"TotalsBelowTheSteps", 20, {3, 3, 1, 20}},
                                         RescanCase{"NegativeTotals", 10, {-3, 3, -3}}),
                         [](const testing::TestParamInfo<RescanCase>& caseInfo) {
                             return caseInfo.param.pszName;
                         });

TEST(Progress, QuotientBeforeProductSkipsSomePercentages) {
    NavmarkBrowser::Page page = PageOfSteps(100);
    TestableEngine engine;
    Scan(engine, page, 100);
    // 29 / 100 * 100.0 falls just below 29 and is cut to 28, and step 58 likewise gives 57. Steps
    // 30 and 59 then go on with their own numbers, so 29 and 58 appear in no text.
    for (const int nMissing : {29, 58}) {
        EXPECT_EQ(std::count(page.StatusTexts().begin(), page.StatusTexts().end(),
                             StatusText(nMissing, 100)),
                  0)
            << nMissing;
    }
    EXPECT_EQ(page.StatusTexts().front(), OLESTR("Navmark : 1 % of 100 items processed."));
    EXPECT_EQ(page.StatusTexts().back(), OLESTR("Navmark : 100 % of 100 items processed."));
}

TEST(Progress, TextIsWrittenBeforeTheStepIsAnnounced) {
    // With 250 expected items the texts come at steps 3, 5 and 8 (1, 2 and 3 percent).
    NavmarkBrowser::Page page = PageOfSteps(8);
    TestableEngine engine;
    Recorder recorder(engine);
    std::vector<std::size_t> vecTextsSeen;
    recorder.onProgress = [&](int, int) { vecTextsSeen.push_back(page.StatusTexts().size()); };
    Scan(engine, page, 250);
    // Steps 1 and 2 of 250 are 0 percent and write nothing. Step 3 gives 1.2, cut to 1, step 5
    // gives 2 and step 8 gives 3.2, cut to 3. A text written after the announcement would show up
    // one step later in this list.
    EXPECT_EQ(vecTextsSeen, (std::vector<std::size_t>{0, 0, 1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(page.StatusTexts()[2], OLESTR("Navmark : 3 % of 250 items processed."));
}

TEST(Progress, NoTotalWritesNoTextButAnnouncesEveryStep) {
    NavmarkBrowser::Page page = PageOfSteps(3);
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page, 0);
    EXPECT_TRUE(page.StatusTexts().empty());
    // A total of 0 leaves no percentage to show, yet the callback still gets each step, with 0 as
    // nMax.
    EXPECT_EQ(recorder.vecProgress, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}}));
}

// Without a usable browser the scan gives the same items and callbacks, and no text.
TEST(Progress, NoBrowserSameScanWithoutText) {
    NavmarkBrowser::Page page = PageOfSteps(4);
    TestableEngine withBrowser;
    Recorder recorder(withBrowser);
    Scan(withBrowser, page, 4);
    const auto vecItems = Items(withBrowser);
    const auto vecProgress = recorder.vecProgress;
    // Shows that this page does write texts with a working browser; otherwise the empty lists
    // below would prove nothing.
    ASSERT_EQ(page.StatusTexts().size(), 4u);

    // Covers two ways to have no usable browser: a null pointer, and an object that answers the
    // query for IWebBrowser2 with E_NOINTERFACE.
    for (const bool bNullBrowser : {true, false}) {
        page.ClearRecords();
        TestableEngine engine;
        Recorder other(engine);
        const auto pDocument = page.Document();
        const auto pBrowser = page.Browser();
        if (!bNullBrowser) {
            page.BrowserFaults().SetQuery(IID_IWebBrowser2,
                                          NavmarkBrowser::Fault::Fail(E_NOINTERFACE));
        }
        engine.ScanIEDocument(bNullBrowser ? nullptr : pBrowser.Get(), pDocument.Get(), 4);
        EXPECT_EQ(Items(engine), vecItems);
        EXPECT_EQ(other.vecProgress, vecProgress);
        EXPECT_TRUE(page.StatusTexts().empty());
    }
}

TEST(Progress, FailedStatusWriteIsIgnored) {
    NavmarkBrowser::Page page = PageOfSteps(2);
    // Writing the text fails here; the scan must go on and still record and announce both links.
    page.BrowserFaults().Set(NavmarkBrowser::Operation::put_StatusText,
                             NavmarkBrowser::Fault::Fail());
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page, 2);
    EXPECT_EQ(Items(engine).size(), 2u);
    EXPECT_EQ(recorder.vecProgress.size(), 2u);
}

TEST(Progress, EmptyPageTakesNoStep) {
    NavmarkBrowser::Page page;
    // A frame takes no step by itself: steps come from the entries of the collections, and this
    // page has none.
    page.Top().AddFrame();
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, page, 10);
    EXPECT_TRUE(recorder.vecProgress.empty());
    EXPECT_TRUE(recorder.vecItems.empty());
    EXPECT_TRUE(page.StatusTexts().empty());
}

TEST(ProgressPercentage, TruncatesTheDoubleQuotientTimesHundred) {
    EXPECT_EQ(ProgressPercentage(28, 100), 28);
    EXPECT_EQ(ProgressPercentage(29, 100), 28); // 0.29 * 100.0 = 28.999999999999996
    EXPECT_EQ(ProgressPercentage(57, 100), 56);
    EXPECT_EQ(ProgressPercentage(1, 3), 33);
    EXPECT_EQ(ProgressPercentage(-1, 3), -33) << "toward zero";
    EXPECT_EQ(ProgressPercentage(1, -3), -33);
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(ProgressPercentage(std::numeric_limits<std::int32_t>::max(), 1), kMin)
        << "out of range gives the x86 indefinite value, never undefined behaviour";
    // At the edges of the range: a quotient above the greatest value by less than one truncates
    // to it, one of exactly one above it is out of range; so below the least.
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(ProgressPercentage(858993459, 40), kMax); // 2147483647.5000002
    EXPECT_EQ(ProgressPercentage(kMin, -100), kMin);    // 2147483648
    EXPECT_EQ(ProgressPercentage(21474837, 1), kMin);   // 2147483700
    EXPECT_EQ(ProgressPercentage(-858993459, 40), -kMax);
    EXPECT_EQ(ProgressPercentage(-579820585, 27), kMin); // -2147483648.148148
    EXPECT_EQ(ProgressPercentage(-21474837, 1), kMin);   // -2147483700
}

TEST(StatusText, FitsEveryPairOfValues) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(StatusText(kMin, kMin),
              OLESTR("Navmark : -2147483648 % of -2147483648 items processed."));
    EXPECT_EQ(StatusText(kMax, 0), OLESTR("Navmark : 2147483647 % of 0 items processed."));
}

// One writer serves a whole scan: the part kept for one total must never show in a text for
// another, nor a longer percentage's digits in a shorter one's.
TEST(StatusText, OneWriterFollowsChangingValues) {
    StatusTextWriter writer;
    const std::pair<int, int> arrayValues[] = {
        {0, 1000}, {100, 1000}, {7, 1000}, {-5, 1000}, {7, 3}, {-2147483647 - 1, -1}, {42, 1000},
    };
    for (const auto& [nPercent, nMax] : arrayValues) {
        EXPECT_EQ(WideString(writer.Text(nPercent, nMax)), StatusText(nPercent, nMax))
            << nPercent << " of " << nMax;
    }
    EXPECT_EQ(WideString(writer.Text(7, 3)), OLESTR("Navmark : 7 % of 3 items processed."));
}

} // namespace
} // namespace EngineTest
