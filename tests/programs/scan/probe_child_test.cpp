// The child process that parses a page first ends with navmark-scan, however navmark-scan
// ends: the child is stopped as soon as it is seen (so that, left alone, it would live on for
// ever), then navmark-scan is killed; the child must end too.
#include "cli_test_support.h"
#include "tests/support/program_run.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using NavmarkCliTest::ScratchFolder;

// The process's parent, state letter and processor time (in clock ticks) from /proc, or none
// once it is gone.
struct ProcessStat {
    pid_t parent = 0;
    char chState = '?';
    unsigned long long nTicks = 0;
};

std::optional<ProcessStat> StatOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string strLine;
    if (!std::getline(stat, strLine)) {
        return std::nullopt;
    }
    // "pid (name) state ppid ...": the name may hold spaces, so read after its last ')'.
    std::istringstream rest(strLine.substr(strLine.rfind(')') + 1));
    ProcessStat result;
    rest >> result.chState >> result.parent;
    // Then pgrp, session, tty, tpgid, flags and four fault counts before utime and stime.
    std::string strSkipped;
    for (int i = 0; i < 9; ++i) {
        rest >> strSkipped;
    }
    unsigned long long nUser = 0;
    unsigned long long nSystem = 0;
    rest >> nUser >> nSystem;
    result.nTicks = nUser + nSystem;
    return result;
}

std::optional<pid_t> ChildOf(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string strName = entry.path().filename().string();
        if (strName.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t pid = std::stoi(strName);
        if (const auto optStat = StatOf(pid); optStat && optStat->parent == parent) {
            return pid;
        }
    }
    return std::nullopt;
}

class ProbeChildTest : public testing::TestWithParam<int> {};

TEST_P(ProbeChildTest, EndsWithNavmarkScan) {
    const ScratchFolder scratch;
    // An svg in a table: the loader parses it in a child process first.
    std::string strHtml = "<table><svg><th><desc><template></template>";
    for (int i = 0; i < 100'000; ++i) {
        strHtml += "<tr><td><a href=r.html>row</a><svg><title>t</title></svg></td></tr>\n";
    }
    const auto pathPage = scratch.Write("page.html", strHtml + "</table>");
    NavmarkTest::ProgramRun run(NAVMARK_SCAN_PROGRAM, {"--tsv", pathPage.string()});

    std::optional<pid_t> optChild;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!optChild && std::chrono::steady_clock::now() < deadline) {
        optChild = ChildOf(run.Pid());
    }
    ASSERT_TRUE(optChild) << "no child process was seen";
    // Stopped only once it has run a while: its first steps after the fork tie its end to its
    // parent's, and a child stopped before them could not take part.
    while (std::chrono::steady_clock::now() < deadline) {
        const auto optStat = StatOf(*optChild);
        if (!optStat || optStat->nTicks >= 2) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(::kill(*optChild, SIGSTOP), 0);
    ::kill(run.Pid(), GetParam());
    const NavmarkTest::ProgramResult result = run.Wait(std::chrono::seconds(30));
    EXPECT_FALSE(result.bExited);
    EXPECT_EQ(result.nStatus, GetParam());

    // Gone, or a zombie its new parent has not reaped yet.
    const auto childEnded = [&] {
        const auto optStat = StatOf(*optChild);
        return !optStat || optStat->chState == 'Z' || optStat->chState == 'X';
    };
    const auto childDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!childEnded() && std::chrono::steady_clock::now() < childDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(childEnded());
    if (!childEnded()) {
        ::kill(*optChild, SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, ProbeChildTest, testing::Values(SIGKILL, SIGTERM),
                         [](const auto& paramInfo) {
                             return std::string(paramInfo.param == SIGKILL ? "KILL" : "TERM");
                         });

} // namespace
