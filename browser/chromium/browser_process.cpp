/*
 * Starts a browser in its own folder and process group, with one end of a socket pair as its
 * DevTools channel, and ends it again. The constructor builds the arguments, environment and
 * descriptors before it forks, since the child may make only async-signal-safe calls until exec.
 * It then waits on a report pipe to learn whether the exec worked. The exit queries look at the
 * process without reaping it, so its id cannot pass to another process before Kill() signals it.
 * Kill() serves both the destructor and a constructor that fails halfway.
 */
#include "browser/chromium/browser_process.h"

#include "browser/chromium/chromium_error.h"
#include "browser/chromium/termination_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/close_range.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace NavmarkChromium {

namespace {

// The arguments every start passes: headless, no first-run work, nothing that reaches out to
// the network by itself, DevTools on the inherited descriptors.
const char* const kStandardArguments[] = {
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    "--mute-audio",
    "--remote-debugging-pipe",
};

std::string ErrnoText(int nError) {
    return std::strerror(nError);
}

// The regular-file test is needed because a folder can pass X_OK too. With the error_code overload
// a missing path is a plain false, not an exception.
bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Moves a descriptor above the standard ones and 3 and 4, so that the child can place its
// descriptors there without overwriting one it still needs.
UniqueFd AboveReserved(UniqueFd fd, const char* pszWhat) {
    // Callers pass the result of open() straight in, so a failed open is reported here, with
    // pszWhat naming what was being opened.
    if (!fd) {
        throw ChromiumError(std::string("cannot start the browser: ") + pszWhat + ": " +
                            ErrnoText(errno));
    }
    // Were the connection at 0, the child's first dup2 would overwrite it before it is copied to
    // 3. Were it already at 3, dup2(3, 3) would do nothing and leave close-on-exec set, so the
    // browser would lose it.
    if (fd.Get() >= 10) {
        return fd;
    }
    const int nMoved = ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 10);
    if (nMoved < 0) {
        throw ChromiumError("cannot start the browser: fcntl: " + ErrnoText(errno));
    }
    return UniqueFd(nMoved);
}

// The folder's name, and the longest path the browser makes in it: the socket that its
// profile's lock names, in the temporary folder it is given ("tmp" in ours), in a folder of its
// own there. A socket's path must fit in sun_path with its terminating NUL.
constexpr std::string_view kFolderName = "navmark-chromium-XXXXXX";
constexpr std::string_view kSocketInFolder = "/tmp/org.chromium.Chromium.XXXXXX/SingletonSocket";
// On Linux sun_path has 108 bytes, which leaves 107 characters.
constexpr std::size_t kMostSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// Where the browser's folder goes: TMPDIR when it names a folder with room for the browser's
// socket path, else /tmp (a per-job TMPDIR is often long, and may be gone).
std::filesystem::path TemporaryBase() {
    std::vector<std::filesystem::path> vecCandidates;
    if (const char* pszTemp = std::getenv("TMPDIR"); pszTemp != nullptr && *pszTemp != '\0') {
        vecCandidates.emplace_back(pszTemp);
    }
    vecCandidates.emplace_back("/tmp");
    std::string strTried;
    for (const std::filesystem::path& pathCandidate : vecCandidates) {
        std::error_code error;
        // Made absolute because the path is handed to another process and must not depend on a
        // working directory.
        const std::filesystem::path pathBase = std::filesystem::absolute(pathCandidate, error);
        // For /tmp this is 4 + 1 + 23 + 49 = 77 characters, well within 107. The X's count like
        // the random characters that replace them.
        const std::size_t nSocketPath =
            (pathBase / kFolderName).string().size() + kSocketInFolder.size();
        if (!error && nSocketPath <= kMostSocketPath &&
            std::filesystem::is_directory(pathBase, error)) {
            return pathBase;
        }
        strTried += (strTried.empty() ? "" : ", ") + pathCandidate.string();
    }
    throw ChromiumError(
        "no temporary folder for the browser: " + strTried +
        " is missing or too long a path for the browser's socket (at most " +
        std::to_string(kMostSocketPath - kFolderName.size() - kSocketInFolder.size() - 1) +
        " characters)");
}

std::filesystem::path MakeFolder() {
    const std::filesystem::path pathBase = TemporaryBase();
    std::string strTemplate = (pathBase / kFolderName).string();
    // mkdtemp creates the folder for this user alone and writes the chosen name over the X's, so
    // strTemplate holds the real path afterwards.
    if (::mkdtemp(strTemplate.data()) == nullptr) {
        throw ChromiumError("cannot make a profile folder for the browser in " + pathBase.string() +
                            ": " + ErrnoText(errno));
    }
    return strTemplate;
}

// Runs in the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void ExecBrowser(pid_t nParent, int fdConnection, int fdNull, int fdLog, int fdReport,
                              const char* pszPath, char* const* argv, char* const* envp) {
    // Die with the thread that started us, even if it is killed without a chance to clean up.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after the prctl call. If it died before,
    // this process already has another parent and must leave by itself.
    if (::getppid() != nParent) {
        ::_exit(127);
    }
    ::setpgid(0, 0);
    ::dup2(fdNull, 0);
    ::dup2(fdNull, 1);
    ::dup2(fdLog, 2);
    ::dup2(fdConnection, 3);
    ::dup2(fdConnection, 4);
    // Nothing else of ours reaches the browser; the report descriptor closes at exec.
    if (::syscall(SYS_close_range, 5U, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        // Taken where the kernel lacks close_range or its close-on-exec flag. The descriptors are
        // closed at once, which is fine for those already copied to 0 to 4; the report descriptor
        // must stay open to carry a failed exec's error.
        for (int fd = 5; fd < 1024; ++fd) {
            if (fd != fdReport) {
                ::close(fd);
            }
        }
    }
    // Ignored signals stay ignored across exec, so without this the browser would inherit whatever
    // the host program ignores.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int nSignal = 1; nSignal < NSIG; ++nSignal) {
        ::sigaction(nSignal, &action, nullptr);
    }
    // The signal mask survives exec too. It is cleared only after the handlers are reset, so that
    // a signal held back until now cannot run one of the parent's handlers in the child.
    sigset_t setNone;
    sigemptyset(&setNone);
    ::sigprocmask(SIG_SETMASK, &setNone, nullptr);
    ::execve(pszPath, argv, envp);
    // Reached only when execve failed. errno is saved first because write may change it; the
    // parent reads it from the pipe.
    const int nError = errno;
    [[maybe_unused]] const ssize_t nWritten = ::write(fdReport, &nError, sizeof nError);
    ::_exit(127);
}

} // namespace

std::filesystem::path FindBrowserExecutable(const std::string& strExecutable) {
    const std::vector<std::string> vecNames =
        strExecutable.empty() ? std::vector<std::string>{"chromium", "chromium-browser"}
                              : std::vector<std::string>{strExecutable};
    const char* pszPath = std::getenv("PATH");
    const std::string strPath = pszPath != nullptr ? pszPath : "/usr/local/bin:/usr/bin:/bin";
    // Each name is looked for in the whole of PATH before the next is tried, so "chromium" in the
    // last folder wins over "chromium-browser" in the first.
    for (const std::string& strName : vecNames) {
        // As in a shell, a name with a slash is a path and skips PATH; if it is not executable the
        // search ends here.
        if (strName.find('/') != std::string::npos) {
            if (IsExecutableFile(strName)) {
                return std::filesystem::absolute(strName);
            }
            throw ChromiumError("no browser at " + strName + ": not an executable file");
        }
        std::size_t nStart = 0;
        // The <= lets a trailing empty entry count. In "/usr/bin:" (9 characters) the second round
        // starts at 9, finds an empty folder name and looks in the current folder; the next start,
        // 10, ends the loop.
        while (nStart <= strPath.size()) {
            const std::size_t nEnd = std::min(strPath.find(':', nStart), strPath.size());
            const std::string strFolder = strPath.substr(nStart, nEnd - nStart);
            const std::filesystem::path pathCandidate =
                std::filesystem::path(strFolder.empty() ? "." : strFolder) / strName;
            if (IsExecutableFile(pathCandidate)) {
                return std::filesystem::absolute(pathCandidate);
            }
            nStart = nEnd + 1;
        }
    }
    std::string strNames;
    for (const std::string& strName : vecNames) {
        strNames += (strNames.empty() ? "" : ", ") + strName;
    }
    throw ChromiumError("no Chromium browser found: looked for " + strNames +
                        " on PATH (install Debian's chromium package, or name the browser's "
                        "program)");
}

// The executable is found before the folder is made, so a missing browser leaves no folder behind.
// This relies on the order in which the members are declared.
BrowserProcess::BrowserProcess(const BrowserLaunch& launch)
    : m_pathExecutable(FindBrowserExecutable(launch.strExecutable)), m_pathFolder(MakeFolder()) {
    try {
        const std::filesystem::path pathProfile = m_pathFolder / "profile";
        std::filesystem::create_directory(pathProfile);

        std::vector<std::string> vecArguments{m_pathExecutable.string()};
        vecArguments.insert(vecArguments.end(), std::begin(kStandardArguments),
                            std::end(kStandardArguments));
        vecArguments.push_back("--user-data-dir=" + pathProfile.string());
        if (::geteuid() == 0) {
            // The browser refuses to start as root with its sandbox; users are not root.
            vecArguments.push_back("--no-sandbox");
        }
        vecArguments.insert(vecArguments.end(), launch.vecExtraArguments.begin(),
                            launch.vecExtraArguments.end());
        vecArguments.push_back("about:blank");
        // These pointers lead into the strings of vecArguments, which must not change from here
        // until the fork; the same holds for vecEnvp and vecEnvironment. execve needs the null
        // pointer at the end of both.
        std::vector<char*> vecArgv;
        for (std::string& strArgument : vecArguments) {
            vecArgv.push_back(strArgument.data());
        }
        vecArgv.push_back(nullptr);

        // The browser's own temporary files go into our folder too, so that they go with it
        // even when the browser is killed.
        const std::filesystem::path pathTemp = m_pathFolder / "tmp";
        std::filesystem::create_directory(pathTemp);
        std::vector<std::string> vecEnvironment{"TMPDIR=" + pathTemp.string()};
        // An inherited TMPDIR is dropped, so the environment holds just the one set above.
        for (char** ppEntry = environ; *ppEntry != nullptr; ++ppEntry) {
            if (std::strncmp(*ppEntry, "TMPDIR=", 7) != 0) {
                vecEnvironment.emplace_back(*ppEntry);
            }
        }
        std::vector<char*> vecEnvp;
        for (std::string& strEntry : vecEnvironment) {
            vecEnvp.push_back(strEntry.data());
        }
        vecEnvp.push_back(nullptr);

        int arraySockets[2];
        // A socket carries both directions, so the child can put the same end at 3, where the
        // browser reads, and at 4, where it writes.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, arraySockets) != 0) {
            throw ChromiumError("cannot start the browser: socketpair: " + ErrnoText(errno));
        }
        // Our end may keep a low number: the child may overwrite its copy, which leaves the
        // parent's descriptor untouched.
        UniqueFd fdOurs(arraySockets[0]);
        UniqueFd fdTheirs = AboveReserved(UniqueFd(arraySockets[1]), "socketpair");
        UniqueFd fdNull =
            AboveReserved(UniqueFd(::open("/dev/null", O_RDWR | O_CLOEXEC)), "/dev/null");
        const std::string strLog = (m_pathFolder / "browser.log").string();
        UniqueFd fdLog = AboveReserved(
            UniqueFd(::open(strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)),
            "log");
        int arrayReport[2];
        // The write end closes by itself when exec succeeds, which tells the parent that the
        // browser has started.
        if (::pipe2(arrayReport, O_CLOEXEC) != 0) {
            throw ChromiumError("cannot start the browser: pipe: " + ErrnoText(errno));
        }
        UniqueFd fdReportRead(arrayReport[0]);
        UniqueFd fdReportWrite = AboveReserved(UniqueFd(arrayReport[1]), "pipe");

        // Taken before the fork, for the child to compare with its getppid().
        const pid_t nParent = ::getpid();
        const pid_t nPid = ::fork();
        if (nPid < 0) {
            throw ChromiumError("cannot start the browser: fork: " + ErrnoText(errno));
        }
        if (nPid == 0) {
            ExecBrowser(nParent, fdTheirs.Get(), fdNull.Get(), fdLog.Get(), fdReportWrite.Get(),
                        vecArgv[0], vecArgv.data(), vecEnvp.data());
        }
        // Set before anything below can throw, so that Kill() in the handler ends the child.
        m_nPid = nPid;
        // Also here, so that the group exists before anyone signals it.
        ::setpgid(nPid, nPid);
        m_bRegistered = RegisterBrowserProcess(nPid);
        // The parent must drop its copies of the child's ends. With the report pipe's write end
        // still open here, the read below would never return after a successful exec; with the
        // socket's, the browser closing its side would go unnoticed.
        fdTheirs.Reset();
        fdReportWrite.Reset();

        int nExecError = 0;
        ssize_t nRead = 0;
        do {
            nRead = ::read(fdReportRead.Get(), &nExecError, sizeof nExecError);
        } while (nRead < 0 && errno == EINTR);
        // A whole int is the errno of a failed exec. Zero bytes mean that the pipe closed without
        // a report, as it does when exec succeeds.
        if (nRead == static_cast<ssize_t>(sizeof nExecError)) {
            throw ChromiumError("cannot start the browser " + m_pathExecutable.string() + ": " +
                                ErrnoText(nExecError));
        }
        m_fdConnection = std::move(fdOurs);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the child and the
        // folder are cleared away here.
        Kill();
        throw;
    }
}

BrowserProcess::~BrowserProcess() {
    Kill();
}

bool BrowserProcess::HasExited() const noexcept {
    if (m_nPid <= 0) {
        return true;
    }
    // Zeroed because waitid also returns 0 when the child is still running, and then si_pid stays
    // 0.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(m_nPid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        // ECHILD means there is no such child left to wait for, which counts as ended; another
        // error counts as still running.
        return errno == ECHILD;
    }
    return info.si_pid == m_nPid;
}

bool BrowserProcess::WaitForExit(std::chrono::milliseconds timeout) const noexcept {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!HasExited()) {
        // The process is looked at before the clock, so a timeout of 0 is a single check, and an
        // exit during the last sleep still counts.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string BrowserProcess::DescribeExit() const {
    // Kill() discards the exit status, so callers who want the details must ask before it.
    if (m_nPid <= 0) {
        return "ended";
    }
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(m_nPid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != m_nPid) {
        return "running";
    }
    // si_status holds the exit code after a normal exit and the signal number otherwise; si_code
    // tells which.
    if (info.si_code == CLD_EXITED) {
        return "exit status " + std::to_string(info.si_status);
    }
    return "signal " + std::to_string(info.si_status);
}

// To be called before Kill(), which removes the log. A log that cannot be opened gives an empty
// string.
std::string BrowserProcess::ErrorOutputTail(std::size_t nLines) const {
    std::ifstream stream(m_pathFolder / "browser.log");
    std::vector<std::string> vecLines;
    std::string strLine;
    while (std::getline(stream, strLine)) {
        if (strLine.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        vecLines.push_back(strLine);
        // Keeps a sliding window of the last lines that are not blank: with nLines 2 and lines a,
        // b, c, adding c drops a, and the result is "b | c".
        if (vecLines.size() > nLines) {
            vecLines.erase(vecLines.begin());
        }
    }
    std::string strTail;
    for (const std::string& strKept : vecLines) {
        strTail += (strTail.empty() ? "" : " | ") + strKept;
    }
    return strTail;
}

void BrowserProcess::Kill() noexcept {
    m_fdConnection.Reset();
    if (m_nPid > 0) {
        // Unregistered before the process is reaped, so the register never holds an id that the
        // system may have given to another process.
        if (m_bRegistered) {
            UnregisterBrowserProcess(m_nPid);
            m_bRegistered = false;
        }
        // The group goes first: the leader's id stays reserved until it is reaped below.
        ::kill(-m_nPid, SIGKILL);
        ::kill(m_nPid, SIGKILL);
        // Blocks until the killed process is gone, and tries again when a signal interrupts the
        // wait.
        while (::waitpid(m_nPid, nullptr, 0) < 0 && errno == EINTR) {
        }
        // A pid of 0 and an empty folder path make a second call do nothing.
        m_nPid = 0;
    }
    if (!m_pathFolder.empty()) {
        // Removed after the browser is reaped, so that it no longer writes there. Errors are
        // dropped because this function is noexcept.
        std::error_code error;
        std::filesystem::remove_all(m_pathFolder, error);
        m_pathFolder.clear();
    }
}

} // namespace NavmarkChromium
