// An interrupt while --write writes its files: the process ends by the signal and leaves no
// temporary file behind.
#include "cli_test_support.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program; it hands the test's environment on to the child.
extern char** environ;

namespace {

using NavmarkCliTest::ScratchFolder;

// Files come and go while the folder is walked, so errors go into a code instead of being thrown.
// A walk that fails counts as nothing seen, and so does a folder that isn't there; the polling
// loop simply looks again.
bool HoldsTemporary(const std::filesystem::path& pathDir) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(pathDir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().filename().string().starts_with(".navmark-")) {
            return true;
        }
    }
    return false;
}

// Runs the write and sends the signal as soon as the first temporary file is there; the exit
// status, or null when the write ended before one was seen.
std::optional<int> WriteAndInterrupt(const std::filesystem::path& pathPage,
                                     const std::filesystem::path& pathOut, int nSignal) {
    std::vector<std::string> vecArguments{NAVMARK_SCAN_PROGRAM, "--write", pathOut.string(),
                                          pathPage.string()};
    // These pointers lead into the strings above, which must stay unchanged until the child is
    // started.
    std::vector<char*> vecArgv;
    for (auto& str : vecArguments) {
        vecArgv.push_back(str.data());
    }
    // The argument list has no count, so a null must end it.
    vecArgv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the exit status matters here, and with no pipe the child can't block on output that
    // nobody reads.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int nSpawned = posix_spawn(&pid, vecArgv[0], &actions, nullptr, vecArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nSpawned != 0) {
        ADD_FAILURE() << "cannot start " << vecArgv[0];
        return std::nullopt;
    }
    bool bSent = false;
    int nStatus = 0;
    const auto start = std::chrono::steady_clock::now();
    // The wait returns 0 while the child runs, so the loop looks at the folder between two checks.
    // It ends once the child is reaped, and nStatus then holds its status.
    while (waitpid(pid, &nStatus, WNOHANG) == 0) {
        // The signal is sent once only, however often a temporary file is seen afterwards.
        if (!bSent && HoldsTemporary(pathOut)) {
            ::kill(pid, nSignal);
            bSent = true;
        }
        // A child that hangs is killed after a minute; the loop still goes on to reap it, and the
        // status then shows SIGKILL, which none of the tests expects.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
            ::kill(pid, SIGKILL);
        }
        std::this_thread::yield();
    }
    // If no signal was sent, the write finished by itself and its status says nothing about
    // interrupts.
    return bSent ? std::optional<int>(nStatus) : std::nullopt;
}

class WriteInterruptTest : public testing::TestWithParam<int> {};

TEST_P(WriteInterruptTest, LeavesNoTemporaryFile) {
    const ScratchFolder scratch;
    std::string strFrames;
    // Twenty files of 256 KB each, about 5 MB, keep the write going long enough for a temporary
    // file to be seen.
    for (int i = 0; i < 20; ++i) {
        scratch.Write("site/f" + std::to_string(i) + ".html",
                      "<form><input></form><p>" + std::string(1 << 18, 'x'));
        strFrames += "<iframe src=f" + std::to_string(i) + ".html></iframe>";
    }
    const auto pathPage = scratch.Write("site/page.html", strFrames);
    // A busy machine may let a write end between two looks; then it runs again.
    std::optional<int> optStatus;
    // Each run has its own output folder, so nothing from an earlier run can be taken for a file
    // of this one.
    for (int nRun = 0; nRun < 20 && !optStatus; ++nRun) {
        const auto pathOut = scratch.Path() / ("out" + std::to_string(nRun));
        std::filesystem::create_directories(pathOut);
        optStatus = WriteAndInterrupt(pathPage, pathOut, GetParam());
        if (optStatus) {
            // The process must end by the signal itself; an ordinary exit with an error code would
            // not do.
            EXPECT_TRUE(WIFSIGNALED(*optStatus) && WTERMSIG(*optStatus) == GetParam());
            EXPECT_FALSE(HoldsTemporary(pathOut));
        }
    }
    EXPECT_TRUE(optStatus) << "no write was seen with a temporary file";
}

INSTANTIATE_TEST_SUITE_P(Signals, WriteInterruptTest, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& paramInfo) {
                             // The short name, such as INT for SIGINT, serves as the test's name.
                             return std::string(sigabbrev_np(paramInfo.param));
                         });

} // namespace
