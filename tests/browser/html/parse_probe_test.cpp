// The child-process parse counts the child's own processor time against its budget, not the
// wall clock: a busy machine slows the parse down but does not make it fail.
#include "browser/html/parse_probe.h"

#include <atomic>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using NavmarkBrowser::ProbeParse;
using NavmarkBrowser::ProbeResult;

// A table of rows with an svg in each cell, about nRows * 90 bytes.
std::string SvgTable(int nRows) {
    std::string strHtml = "<table>";
    for (int i = 0; i < nRows; ++i) {
        strHtml += "<tr><td><a href=r" + std::to_string(i) +
                   ".html>row</a><svg><title>t</title>"
                   "<desc>d</desc></svg></td></tr>\n";
    }
    return strHtml + "</table>";
}

// Keeps the calling thread, and nThreads busy loops of its own, on one processor while it
// lives, so that a child forked meanwhile gets a small share of it.
class BusyProcessor {
public:
    explicit BusyProcessor(int nThreads) {
        cpu_set_t set;
        CPU_ZERO(&set);
        EXPECT_EQ(::pthread_getaffinity_np(::pthread_self(), sizeof m_previous, &m_previous), 0);
        std::size_t nCpu = 0;
        while (nCpu < static_cast<std::size_t>(CPU_SETSIZE) && !CPU_ISSET(nCpu, &m_previous)) {
            ++nCpu;
        }
        CPU_SET(nCpu, &set);
        EXPECT_EQ(::pthread_setaffinity_np(::pthread_self(), sizeof set, &set), 0);
        for (int i = 0; i < nThreads; ++i) {
            m_vecThreads.emplace_back([this, set] {
                ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set);
                ++m_nRunning;
                while (!m_bStop.load(std::memory_order_relaxed)) {
                }
            });
        }
        // Every loop runs before anything forks: a thread still starting may hold a lock of
        // the runtime's that the child would then never get.
        while (m_nRunning.load() < nThreads) {
            std::this_thread::yield();
        }
    }
    BusyProcessor(const BusyProcessor&) = delete;
    BusyProcessor& operator=(const BusyProcessor&) = delete;
    ~BusyProcessor() {
        m_bStop = true;
        for (std::thread& thread : m_vecThreads) {
            thread.join();
        }
        ::pthread_setaffinity_np(::pthread_self(), sizeof m_previous, &m_previous);
    }

private:
    cpu_set_t m_previous{};
    std::atomic<bool> m_bStop = false;
    std::atomic<int> m_nRunning = 0;
    std::vector<std::thread> m_vecThreads;
};

TEST(ParseProbe, ABusyProcessorDoesNotUseUpTheBudget) {
    const std::string strHtml = SvgTable(25'000); // about 2 MB: a tenth of a second to parse
    const auto budget = std::chrono::seconds(1);
    ASSERT_EQ(ProbeParse(strHtml, 1000, budget).outcome, ProbeResult::Outcome::Fits);
    // Twelve busy loops on the child's processor: the parse takes far longer than the budget
    // by the wall clock, but not by the child's own processor time.
    const BusyProcessor busy(12);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ProbeParse(strHtml, 1000, budget).outcome, ProbeResult::Outcome::Fits);
    const auto took = std::chrono::steady_clock::now() - start;
    RecordProperty(
        "wall_ms",
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

TEST(ParseProbe, AParseBeyondItsProcessorTimeIsStopped) {
    EXPECT_EQ(ProbeParse(SvgTable(25'000), 1000, std::chrono::milliseconds(1)).outcome,
              ProbeResult::Outcome::TimedOut);
}

TEST(ParseProbe, TheBudgetGrowsWithThePage) {
    EXPECT_EQ(NavmarkBrowser::ProbeBudget(0), std::chrono::milliseconds(1500));
    EXPECT_EQ(NavmarkBrowser::ProbeBudget(4'000'000), std::chrono::milliseconds(2500));
    EXPECT_EQ(NavmarkBrowser::ProbeWallLimit(std::chrono::seconds(1)), std::chrono::minutes(1));
    EXPECT_EQ(NavmarkBrowser::ProbeWallLimit(std::chrono::seconds(10)), std::chrono::minutes(5));
}

} // namespace
