// Starting and ending the browser: clear errors when there is none or it fails to start, and a
// browser process (with all of its children) that never outlives its owner, also when the
// owner is killed or interrupted.
#include "browser/chromium/browser_process.h"
#include "browser/chromium/chromium_error.h"
#include "chromium_test_support.h"
#include "process_group.h"
#include "tests/support/program_run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Starts browsers, good and bad, and checks what is left of them: the error text after a failed
// start, and the process group and profile folder once the owner is gone. Failing starts go
// through StartError, while changes to TMPDIR steer where the browser puts its folder. The
// lifetime tests own a browser directly or through a separate holder program, which prints the
// browser's process id and folder so that the test can signal the holder and then look for
// survivors. The holder inherits this process's environment.
extern char** environ;

namespace NavmarkChromiumTest {

using NavmarkTest::ProgramResult;
using NavmarkTest::ProgramRun;
namespace {

using NavmarkChromium::ChromiumBrowser;
using NavmarkChromium::ChromiumError;
using NavmarkChromium::ChromiumOptions;

// Turns the outcome of a start into text. A browser that does start is destroyed again and gives
// "started", which contains none of the expected message parts, so an unexpected success fails the
// match. Exceptions of other types pass through to the test framework.
std::string StartError(const std::string& strExecutable) {
    ChromiumOptions options;
    options.strExecutable = strExecutable;
    options.timeout = std::chrono::milliseconds(5'000);
    try {
        ChromiumBrowser browser(options);
    } catch (const ChromiumError& error) {
        return error.what();
    }
    return "started";
}

struct StartFailure {
    const char* pszName;
    std::string strExecutable;
    std::string strMessagePart;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartFailure.
void PrintTo(const StartFailure& failure, std::ostream* pStream) {
    *pStream << failure.pszName;
}

class StartFailureTest : public testing::TestWithParam<StartFailure> {};

TEST_P(StartFailureTest, GivesAClearError) {
    EXPECT_THAT(StartError(GetParam().strExecutable),
                testing::HasSubstr(GetParam().strMessagePart));
}

// The last two programs can be executed but end without ever acting as a browser, with status 0
// and 1. The first field becomes part of the test's name, so it must be unique and free of blanks
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Launch, StartFailureTest,
    testing::Values(
        StartFailure{"NameNotOnPath", "navmark-no-such-browser",
                     "no Chromium browser found: looked for navmark-no-such-browser on PATH"},
        StartFailure{"MissingPath", "/nonexistent/chromium",
                     "no browser at /nonexistent/chromium: not an executable file"},
        StartFailure{"NotExecutable", (PagesFolder() / "rules.html").string(),
                     "not an executable file"},
        StartFailure{"ProgramThatEndsAtOnce", "/bin/true", "failed to start (exit status 0)"},
        StartFailure{"ProgramThatFails", "/bin/false", "failed to start (exit status 1)"}),
    [](const testing::TestParamInfo<StartFailure>& param) { return param.param.pszName; });

TEST(LaunchTest, FailedStartLeavesNoProfileFolder) {
    // A folder of this test's own for the browser's profile folder, so that other tests
    // running at the same time do not count.
    const ScratchFolder temp;
    const std::filesystem::path& pathTemp = temp.Path();
    const char* pszOld = std::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string strOld = pszOld != nullptr ? pszOld : "";
    ::setenv("TMPDIR", pathTemp.c_str(), 1);
    const std::string strError = StartError("/bin/false");
    // An unset TMPDIR and an empty one are different states, so the variable is removed again if
    // it was not there before.
    if (pszOld != nullptr) {
        ::setenv("TMPDIR", strOld.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_THAT(strError, testing::HasSubstr("failed to start"));
    EXPECT_TRUE(std::filesystem::is_empty(pathTemp));
}

// TMPDIR for the browser's start only; the test's own is set back at once.
class TemporaryFolderSetting {
public:
    explicit TemporaryFolderSetting(const std::filesystem::path& pathTemp) {
        if (const char* pszOld = std::getenv("TMPDIR")) {
            m_optOld = pszOld;
        }
        ::setenv("TMPDIR", pathTemp.c_str(), 1);
    }
    ~TemporaryFolderSetting() {
        if (m_optOld) {
            ::setenv("TMPDIR", m_optOld->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // A copy would set the old value back a second time, perhaps over a later change.
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

private:
    // Without a value, TMPDIR was not set at all, and the destructor removes it.
    std::optional<std::string> m_optOld;
};

// A TMPDIR too long for the socket path that the browser makes in it, or one that does not
// exist: the browser's folder goes to /tmp, and is gone when the browser ends.
enum class AwkwardTemp { HundredCharacters, Missing };

void PrintTo(AwkwardTemp temp, std::ostream* pStream) {
    *pStream << (temp == AwkwardTemp::Missing ? "missing" : "100 characters");
}

class AwkwardTemporaryFolderTest : public ChromiumTest,
                                   public testing::WithParamInterface<AwkwardTemp> {
protected:
    // Replaces the base SetUp and does not call it: the browser must be created in the test body,
    // while the changed TMPDIR is in force.
    void SetUp() override {
        if (const auto optWhy = MissingBrowser()) {
            GTEST_SKIP() << *optWhy;
        }
    }
};

TEST_P(AwkwardTemporaryFolderTest, BrowserStartsAndLeavesNoFolder) {
    const ScratchFolder temp(100);
    const std::filesystem::path pathTemp =
        GetParam() == AwkwardTemp::Missing ? temp.Path() / "missing" : temp.Inner();
    // Keeps the two cases apart: the missing folder's path must stay under 100 characters, or its
    // length alone could cause the move to /tmp.
    ASSERT_EQ(pathTemp.string().size() >= 100, GetParam() == AwkwardTemp::HundredCharacters);
    {
        // Lives only as long as the constructor call beside it, so the scan below runs with the
        // old TMPDIR again.
        const TemporaryFolderSetting setting(pathTemp);
        m_pBrowser = std::make_unique<ChromiumBrowser>(TestOptions());
    }
    // Copied because the path is still needed after the browser has been destroyed.
    const std::filesystem::path pathFolder = Browser().ProfileFolder();
    EXPECT_EQ(pathFolder.parent_path(), "/tmp");
    const auto vecItems = OpenAndScan((ExamplesFolder() / "index.html").string());
    EXPECT_EQ(vecItems.size(), 29u);
    m_pBrowser.reset();
    EXPECT_FALSE(std::filesystem::exists(pathFolder));
    EXPECT_TRUE(std::filesystem::is_empty(temp.Inner()));
}

INSTANTIATE_TEST_SUITE_P(Launch, AwkwardTemporaryFolderTest,
                         testing::Values(AwkwardTemp::HundredCharacters, AwkwardTemp::Missing),
                         [](const testing::TestParamInfo<AwkwardTemp>& param) {
                             return param.param == AwkwardTemp::Missing ? "Missing"
                                                                        : "HundredCharacters";
                         });

// Derives from the plain test class because each test decides for itself who owns the browser.
class BrowserLifetimeTest : public testing::Test {
protected:
    void SetUp() override {
        if (const auto optWhy = MissingBrowser()) {
            GTEST_SKIP() << *optWhy;
        }
    }

    // Starts the holder program; returns its process id and what it printed.
    pid_t StartHolder(bool bHandleSignals, pid_t& nBrowser, std::filesystem::path& pathFolder) {
        int arrayPipe[2];
        EXPECT_EQ(::pipe(arrayPipe), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The holder's standard output becomes the write end of the pipe, and it closes the read
        // end, which only this process uses.
        posix_spawn_file_actions_adddup2(&actions, arrayPipe[1], 1);
        posix_spawn_file_actions_addclose(&actions, arrayPipe[0]);
        std::string strProgram = NAVMARK_CHROMIUM_HOLDER;
        std::string strFlag = "--handle-signals";
        // The list ends at the first null, so without the flag the holder gets its program name
        // alone.
        char* argv[] = {strProgram.data(), bHandleSignals ? strFlag.data() : nullptr, nullptr};
        pid_t nHolder = 0;
        EXPECT_EQ(posix_spawn(&nHolder, strProgram.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(arrayPipe[1]);
        std::string strLine;
        char c = 0;
        // Reads up to the first line break. As this process has closed its own write end, a holder
        // that ends without printing can bring end of file here instead of an endless wait.
        while (::read(arrayPipe[0], &c, 1) == 1 && c != '\n') {
            strLine.push_back(c);
        }
        ::close(arrayPipe[0]);
        // Splitting at the first blank keeps any blanks in the path: "4321 /tmp/a b" gives process
        // 4321 and folder "/tmp/a b".
        const std::size_t nBlank = strLine.find(' ');
        EXPECT_NE(nBlank, std::string::npos) << "holder printed: " << strLine;
        nBrowser = static_cast<pid_t>(std::stol(strLine.substr(0, nBlank)));
        pathFolder = strLine.substr(nBlank + 1);
        return nHolder;
    }
};

TEST_F(BrowserLifetimeTest, BrowserEndsWithItsOwnerAndLeavesNoFolder) {
    pid_t nBrowser = 0;
    std::filesystem::path pathFolder;
    {
        ChromiumBrowser browser(TestOptions());
        nBrowser = browser.ProcessId();
        pathFolder = browser.ProfileFolder();
        // The browser's process id also names its process group. Finding living members first
        // keeps the later check from passing on a group that never existed.
        ASSERT_GT(LivingMembers(nBrowser), 0);
        EXPECT_TRUE(std::filesystem::exists(pathFolder / "profile"));
    }
    EXPECT_TRUE(GroupEndsWithin(nBrowser, std::chrono::seconds(5)));
    EXPECT_FALSE(std::filesystem::exists(pathFolder));
}

TEST_F(BrowserLifetimeTest, BrowserDiesWhenItsOwnerIsKilled) {
    pid_t nBrowser = 0;
    std::filesystem::path pathFolder;
    const pid_t nHolder = StartHolder(false, nBrowser, pathFolder);
    ASSERT_GT(LivingMembers(nBrowser), 0);
    ::kill(nHolder, SIGKILL);
    int nStatus = 0;
    // SIGKILL cannot be caught, so none of the holder's cleanup runs. Waiting makes sure it is
    // dead, and reaps it, before the browser's group is watched.
    ASSERT_EQ(::waitpid(nHolder, &nStatus, 0), nHolder);
    EXPECT_TRUE(GroupEndsWithin(nBrowser, std::chrono::seconds(10)));
    // Killed without a chance to clean up, the holder leaves its folder behind.
    std::error_code error;
    // The overload with an error code does not throw, so trouble in this tidying up does not fail
    // the test.
    std::filesystem::remove_all(pathFolder, error);
}

TEST_F(BrowserLifetimeTest, TerminationSignalEndsTheBrowserAndTheOwnerCleansUp) {
    for (const int nSignal : {SIGTERM, SIGINT}) {
        pid_t nBrowser = 0;
        std::filesystem::path pathFolder;
        const pid_t nHolder = StartHolder(true, nBrowser, pathFolder);
        ASSERT_GT(LivingMembers(nBrowser), 0);
        ::kill(nHolder, nSignal);
        int nStatus = 0;
        ASSERT_EQ(::waitpid(nHolder, &nStatus, 0), nHolder);
        // The holder has to end by exiting; dying from the signal's default action would fail
        // here.
        ASSERT_TRUE(WIFEXITED(nStatus)) << "signal " << nSignal;
        // With SIGTERM as 15 and SIGINT as 2, the expected statuses are 143 and 130.
        EXPECT_EQ(WEXITSTATUS(nStatus), 128 + nSignal);
        EXPECT_TRUE(GroupEndsWithin(nBrowser, std::chrono::seconds(5)));
        EXPECT_FALSE(std::filesystem::exists(pathFolder));
    }
}

} // namespace
} // namespace NavmarkChromiumTest
