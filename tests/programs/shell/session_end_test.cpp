// The browser and its profile end with the session: at quit, at the end of the input, and at
// SIGINT and SIGTERM (then the program ends by the signal, as navmark-scan does); a browser
// that ends before the session is reaped at once and replaced at the next command.
#include "chromium_test_support.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

enum class Ending { Quit, EndOfInput, Interrupt, Terminate };

struct EndCase {
    const char* pszName;
    Ending ending;
};

// navmark-shell --json --browser chromium PAGE, its input and output through pipes.
class ShellProcess {
public:
    ShellProcess(const std::filesystem::path& pathPage, const std::filesystem::path& pathTemp) {
        int arrIn[2];
        int arrOut[2];
        if (::pipe2(arrIn, O_CLOEXEC) != 0 || ::pipe2(arrOut, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe");
        }
        const std::string strTemp = "TMPDIR=" + pathTemp.string();
        const std::string strPage = pathPage.string();
        m_nPid = ::fork();
        if (m_nPid == 0) {
            ::dup2(arrIn[0], STDIN_FILENO);
            ::dup2(arrOut[1], STDOUT_FILENO);
            ::putenv(const_cast<char*>(strTemp.c_str()));
            const char* const argv[] = {
                NAVMARK_SHELL_PROGRAM, "--json",
                "--browser",           "chromium",
                "--browser-timeout",   NavmarkChromiumTest::kTestBrowserTimeoutText,
                strPage.c_str(),       nullptr};
            ::execv(argv[0], const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(arrIn[0]);
        ::close(arrOut[1]);
        m_nIn = arrIn[1];
        m_nOut = arrOut[0];
    }
    ~ShellProcess() {
        if (m_nIn >= 0) {
            ::close(m_nIn);
        }
        ::close(m_nOut);
        if (m_nPid > 0 && !m_bReaped) {
            ::kill(m_nPid, SIGKILL);
            ::waitpid(m_nPid, nullptr, 0);
        }
    }
    ShellProcess(const ShellProcess&) = delete;
    ShellProcess& operator=(const ShellProcess&) = delete;

    // The next line of output, within 60 seconds; empty at the end.
    std::string ReadLine() {
        std::string strLine;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd poll{m_nOut, POLLIN, 0};
            if (::poll(&poll, 1, 100) <= 0) {
                continue;
            }
            char ch = 0;
            if (::read(m_nOut, &ch, 1) != 1 || ch == '\n') {
                break;
            }
            strLine.push_back(ch);
        }
        return strLine;
    }
    void Write(const std::string& str) {
        ASSERT_EQ(::write(m_nIn, str.data(), str.size()), static_cast<ssize_t>(str.size()));
    }
    void CloseInput() {
        ::close(m_nIn);
        m_nIn = -1;
    }
    void Signal(int nSignal) { ::kill(m_nPid, nSignal); }
    pid_t Pid() const { return m_nPid; }
    // The wait status, within 60 seconds.
    int Wait() {
        int nStatus = 0;
        for (int i = 0; i < 600; ++i) {
            if (::waitpid(m_nPid, &nStatus, WNOHANG) == m_nPid) {
                m_bReaped = true;
                return nStatus;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "navmark-shell did not end";
        return -1;
    }

private:
    pid_t m_nPid = -1;
    int m_nIn = -1;
    int m_nOut = -1;
    bool m_bReaped = false;
};

// The browser's profile goes into the session's TMPDIR only where that path leaves room for the
// browser's socket, so the folder given as TMPDIR lies under /tmp, whatever the machine's own
// TMPDIR is.
const std::filesystem::path kShortBase = "/tmp";

std::size_t Profiles(const std::filesystem::path& pathTemp) {
    std::size_t nProfiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pathTemp)) {
        nProfiles += entry.path().filename().string().starts_with("navmark-chromium-") ? 1u : 0u;
    }
    return nProfiles;
}

class SessionEnd : public testing::TestWithParam<EndCase> {};

TEST_P(SessionEnd, TakesTheBrowserAndItsProfileWithIt) {
    if (const auto optMissing = NavmarkChromiumTest::MissingBrowser()) {
        GTEST_SKIP() << *optMissing;
    }
    NavmarkChromiumTest::ScratchFolder scratch(kShortBase);
    const auto pathTemp = scratch.Path() / "tmp";
    std::filesystem::create_directories(pathTemp);
    const auto pathPage = scratch.Path() / "page.html";
    std::ofstream(pathPage) << R"(<!DOCTYPE html><a href="other.html">Other</a>)";

    ShellProcess shell(pathPage, pathTemp);
    const std::string strOpened = shell.ReadLine();
    ASSERT_NE(strOpened.find("\"ok\":true"), std::string::npos) << strOpened;
    ASSERT_EQ(Profiles(pathTemp), 1u) << "the browser's profile is not where it was expected";

    switch (GetParam().ending) {
    case Ending::Quit:
        shell.Write("{\"command\": \"quit\"}\n");
        break;
    case Ending::EndOfInput:
        shell.CloseInput();
        break;
    case Ending::Interrupt:
        shell.Signal(SIGINT);
        break;
    case Ending::Terminate:
        shell.Signal(SIGTERM);
        break;
    }
    const int nStatus = shell.Wait();
    if (GetParam().ending == Ending::Interrupt || GetParam().ending == Ending::Terminate) {
        ASSERT_TRUE(WIFSIGNALED(nStatus)) << nStatus;
        EXPECT_EQ(WTERMSIG(nStatus), GetParam().ending == Ending::Interrupt ? SIGINT : SIGTERM);
    } else {
        ASSERT_TRUE(WIFEXITED(nStatus)) << nStatus;
        EXPECT_EQ(WEXITSTATUS(nStatus), 0);
    }
    EXPECT_EQ(Profiles(pathTemp), 0u) << "the browser's profile outlived the session";
}

// The children of a process, as the kernel lists them.
std::vector<pid_t> Children(pid_t nPid) {
    std::vector<pid_t> vecChildren;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(nPid) + "/task")) {
        std::ifstream children(task.path() / "children");
        for (pid_t nChild = 0; children >> nChild;) {
            vecChildren.push_back(nChild);
        }
    }
    return vecChildren;
}

// A browser that ends under the session is reaped at once (no zombie is left while the
// session waits for its next line), and the next command starts a new one on the same page.
TEST(BrowserEnd, IsReapedAtOnceAndTheNextCommandStartsANewBrowser) {
    if (const auto optMissing = NavmarkChromiumTest::MissingBrowser()) {
        GTEST_SKIP() << *optMissing;
    }
    NavmarkChromiumTest::ScratchFolder scratch(kShortBase);
    const auto pathTemp = scratch.Path() / "tmp";
    std::filesystem::create_directories(pathTemp);
    const auto pathPage = scratch.Path() / "page.html";
    std::ofstream(pathPage) << R"(<!DOCTYPE html><a href="other.html">Other</a>)";
    ShellProcess shell(pathPage, pathTemp);
    const std::string strOpened = shell.ReadLine();
    ASSERT_NE(strOpened.find("\"ok\":true"), std::string::npos) << strOpened;
    const std::vector<pid_t> vecBrowsers = Children(shell.Pid());
    ASSERT_EQ(vecBrowsers.size(), 1u);
    ASSERT_EQ(::kill(vecBrowsers[0], SIGKILL), 0);
    // Gone from the process table, not a zombie child of the session.
    // (Its profile goes right after it.)
    bool bGone = false;
    for (int i = 0; i < 100 && !bGone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        bGone = !std::filesystem::exists("/proc/" + std::to_string(vecBrowsers[0])) &&
                Profiles(pathTemp) == 0;
    }
    EXPECT_TRUE(bGone) << "the browser was not reaped, or its profile stayed";
    EXPECT_TRUE(Children(shell.Pid()).empty());

    shell.Write("{\"command\": \"reload\"}\n");
    const auto answer = nlohmann::json::parse(shell.ReadLine(), nullptr, false);
    ASSERT_TRUE(answer.is_object());
    EXPECT_EQ(answer.value("ok", false), true) << answer.dump();
    ASSERT_TRUE(answer.contains("items"));
    ASSERT_EQ(answer["items"].size(), 1u);
    EXPECT_EQ(answer["items"][0].value("text", ""), "Other");
    EXPECT_NE(answer["warnings"].dump().find("the browser ended (signal 9)"), std::string::npos)
        << answer.dump();
    EXPECT_EQ(Children(shell.Pid()).size(), 1u);
    shell.Write("{\"command\": \"quit\"}\n");
    const int nStatus = shell.Wait();
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 0);
    EXPECT_EQ(Profiles(pathTemp), 0u);
}

INSTANTIATE_TEST_SUITE_P(Endings, SessionEnd,
                         testing::Values(EndCase{"Quit", Ending::Quit},
                                         EndCase{"EndOfInput", Ending::EndOfInput},
                                         EndCase{"Interrupt", Ending::Interrupt},
                                         EndCase{"Terminate", Ending::Terminate}),
                         [](const testing::TestParamInfo<EndCase>& param) {
                             return param.param.pszName;
                         });

} // namespace
