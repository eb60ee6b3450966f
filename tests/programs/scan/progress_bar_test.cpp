// The progress bar: drawn only on a terminal, only once a scan has run a while, redrawn at
// most every interval, and cleared at the end.
#include "programs/common/progress_bar.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using NavmarkCli::ProgressBar;
using TimePoint = std::chrono::steady_clock::time_point;

// Time stands still unless a test moves it. The function returned holds a pointer to this object,
// so the clock must outlive the bar.
struct FakeClock {
    TimePoint now{};
    ProgressBar::Clock Function() {
        return [this] { return now; };
    }
};

TEST(ProgressBarTest, NothingOnANonTerminal) {
    std::ostringstream out;
    FakeClock clock;
    {
        // The bar lives in an inner scope, so that whatever its destructor writes is in the text
        // when it is compared.
        ProgressBar bar(out, false, clock.Function());
        clock.now += std::chrono::seconds(5);
        bar.Step(1, 2);
    }
    EXPECT_EQ(out.str(), "");
}

TEST(ProgressBarTest, ShortScanDrawsNothing) {
    std::ostringstream out;
    FakeClock clock;
    {
        ProgressBar bar(out, true, clock.Function());
        // The clock is never moved, so a hundred steps pass in no time and the delay is never
        // reached.
        for (int i = 1; i <= 100; ++i) {
            bar.Step(i, 100);
        }
    }
    EXPECT_EQ(out.str(), "");
}

TEST(ProgressBarTest, LongScanDrawsAtIntervalsAndClears) {
    std::ostringstream out;
    FakeClock clock;
    {
        ProgressBar bar(out, true, clock.Function());
        // Exactly the delay is enough for the first drawing.
        clock.now += ProgressBar::kDelay;
        bar.Step(10, 40);
        clock.now += ProgressBar::kInterval / 2;
        bar.Step(11, 40); // too soon after the last drawing
        clock.now += ProgressBar::kInterval;
        bar.Step(40, 40);
    }
    // The bar has 30 cells: 10 of 40 steps fill 7.5, rounded down to 7. Step 11 leaves no trace,
    // and the last clearing comes from the destructor, as Finish isn't called.
    EXPECT_EQ(out.str(), "\rscanning [#######.......................] 25 % (10 of 40 steps)\x1B[K"
                         "\rscanning [##############################] 100 % (40 of 40 steps)\x1B[K"
                         "\r\x1B[K");
}

TEST(ProgressBarTest, WithoutTotalShowsTheCount) {
    std::ostringstream out;
    FakeClock clock;
    ProgressBar bar(out, true, clock.Function());
    clock.now += ProgressBar::kDelay;
    // With a total of 0 there is no share to work out, so bar and percentage are left out.
    bar.Step(7, 0);
    EXPECT_EQ(out.str(), "\rscanning (7 of 0 steps)\x1B[K");
    bar.Finish();
    EXPECT_EQ(out.str(), "\rscanning (7 of 0 steps)\x1B[K\r\x1B[K");
}

} // namespace
