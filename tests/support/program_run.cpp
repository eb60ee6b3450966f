/*
 * Starts a program with posix_spawn, sending its output and error streams to two files in a fresh
 * temporary folder, and later collects them with its exit status. The constructor prepares the
 * folder, arguments and environment; Wait polls for the end and reads the files. The process id is
 * shared state: above zero it marks a child still to be reaped, which the destructor kills before
 * removing the folder.
 */
#include "tests/support/program_run.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace NavmarkTest {

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Owns a posix_spawn file-actions object.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    posix_spawn_file_actions_t* Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions{};
};

} // namespace

ProgramRun::ProgramRun(const std::string& strProgram, const std::vector<std::string>& vecArguments,
                       const std::vector<std::string>& vecEnvironment) {
    // mkdtemp overwrites the X characters in place, so the template needs a writable buffer, which
    // afterwards holds the real name.
    std::string strTemplate = (std::filesystem::temp_directory_path() / "run-XXXXXX").string();
    if (::mkdtemp(strTemplate.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder for the program's output");
    }
    m_pathFolder = strTemplate;
    const std::string strOut = (m_pathFolder / "out").string();
    const std::string strErr = (m_pathFolder / "err").string();
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.Get(), 1, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(actions.Get(), 2, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Owns the text that vecArgv points into, so it must stay unchanged until the spawn. The
    // program's path comes first, as argv[0].
    std::vector<std::string> vecStrings{strProgram};
    vecStrings.insert(vecStrings.end(), vecArguments.begin(), vecArguments.end());
    std::vector<char*> vecArgv;
    for (std::string& str : vecStrings) {
        vecArgv.push_back(str.data());
    }
    vecArgv.push_back(nullptr);
    std::vector<std::string> vecEnvStrings(vecEnvironment);
    for (char** ppEntry = environ; *ppEntry != nullptr; ++ppEntry) {
        const std::string strEntry = *ppEntry;
        // The name keeps its '=', so that "HOME=" matches an own entry "HOME=/tmp" but not
        // "HOMEPAGE=x".
        const std::string strName = strEntry.substr(0, strEntry.find('=') + 1);
        bool bReplaced = false;
        for (const std::string& strOwn : vecEnvironment) {
            bReplaced = bReplaced || strOwn.rfind(strName, 0) == 0;
        }
        if (!bReplaced) {
            vecEnvStrings.push_back(strEntry);
        }
    }
    std::vector<char*> vecEnvp;
    for (std::string& str : vecEnvStrings) {
        vecEnvp.push_back(str.data());
    }
    vecEnvp.push_back(nullptr);
    const int nError = posix_spawn(&m_nPid, strProgram.c_str(), actions.Get(), nullptr,
                                   vecArgv.data(), vecEnvp.data());
    // posix_spawn returns the error number. The destructor does not run when a constructor throws,
    // so the folder is removed here.
    if (nError != 0) {
        m_nPid = 0;
        std::error_code error;
        std::filesystem::remove_all(m_pathFolder, error);
        throw std::runtime_error("cannot start " + strProgram);
    }
}

ProgramRun::~ProgramRun() {
    if (m_nPid > 0) {
        ::kill(m_nPid, SIGKILL);
        ::waitpid(m_nPid, nullptr, 0);
    }
    // The overload with an error code reports failures without throwing, as a destructor must not
    // throw.
    std::error_code error;
    std::filesystem::remove_all(m_pathFolder, error);
}

ProgramResult ProgramRun::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int nStatus = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running.
    while (::waitpid(m_nPid, &nStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(m_nPid, SIGKILL);
            ::waitpid(m_nPid, &nStatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child is reaped and its id may be used again, so the destructor must not signal it.
    m_nPid = 0;
    ProgramResult result;
    result.bExited = WIFEXITED(nStatus);
    // A program killed by SIGKILL at the timeout gives bExited false and that signal's number.
    result.nStatus = result.bExited ? WEXITSTATUS(nStatus) : WTERMSIG(nStatus);
    result.strOut = ReadAll(m_pathFolder / "out");
    result.strErr = ReadAll(m_pathFolder / "err");
    return result;
}

} // namespace NavmarkTest
