/*
 * Starts a program with its output sent to files in a fresh temporary folder, and looks up
 * processes in /proc. The constructor makes the folder and spawns the child, Wait reaps it and
 * reads the files back, and the destructor ends a child that was not waited for and removes the
 * folder. m_nPid links the three: it is above zero only while there is a child to reap. The free
 * functions keep no state and read the /proc/PID/stat format of Linux.
 */
#include "program_run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace NavmarkChromiumTest {

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace

ProgramRun::ProgramRun(const std::string& strProgram, const std::vector<std::string>& vecArguments,
                       const std::vector<std::string>& vecEnvironment) {
    std::string strTemplate = (std::filesystem::temp_directory_path() / "run-XXXXXX").string();
    // mkdtemp replaces the X's in place, so strTemplate holds the real folder name afterwards.
    if (::mkdtemp(strTemplate.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder for the program's output");
    }
    m_pathFolder = strTemplate;
    const std::string strOut = (m_pathFolder / "out").string();
    const std::string strErr = (m_pathFolder / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so a program that reads it gets end of file at once instead of
    // waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Files rather than pipes: nothing reads the output until the program has ended, and a full
    // pipe would block it.
    posix_spawn_file_actions_addopen(&actions, 1, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> vecStrings{strProgram};
    vecStrings.insert(vecStrings.end(), vecArguments.begin(), vecArguments.end());
    std::vector<char*> vecArgv;
    // The loop goes by reference because argv points into these strings; vecStrings must not
    // change until the spawn is done.
    for (std::string& str : vecStrings) {
        vecArgv.push_back(str.data());
    }
    vecArgv.push_back(nullptr);
    std::vector<std::string> vecEnvStrings(vecEnvironment);
    for (char** ppEntry = environ; *ppEntry != nullptr; ++ppEntry) {
        const std::string strEntry = *ppEntry;
        // The name keeps its '=', so an own entry "PATH=/x" replaces "PATH=..." but leaves
        // "PATHS=..." alone.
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
    // posix_spawn does not search PATH, so strProgram has to be a path. It returns the error
    // number instead of setting errno.
    const int nError =
        posix_spawn(&m_nPid, strProgram.c_str(), &actions, nullptr, vecArgv.data(), vecEnvp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) {
        m_nPid = 0;
        throw std::runtime_error("cannot start " + strProgram);
    }
}

ProgramRun::~ProgramRun() {
    // After Wait the id is 0 and must not be used: kill with 0 would signal the test's own process
    // group.
    if (m_nPid > 0) {
        ::kill(m_nPid, SIGKILL);
        ::waitpid(m_nPid, nullptr, 0);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_pathFolder, error);
}

// Call this once per run, as it gives up the process id. waitpid with WNOHANG returns 0 while the
// child still runs, so the loop polls every 10 ms. After the deadline the child is killed and
// reaped with a blocking wait, which normally gives bExited false and nStatus 9.
ProgramResult ProgramRun::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int nStatus = 0;
    while (::waitpid(m_nPid, &nStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(m_nPid, SIGKILL);
            ::waitpid(m_nPid, &nStatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_nPid = 0;
    ProgramResult result;
    result.bExited = WIFEXITED(nStatus);
    result.nStatus = result.bExited ? WEXITSTATUS(nStatus) : WTERMSIG(nStatus);
    result.strOut = ReadAll(m_pathFolder / "out");
    result.strErr = ReadAll(m_pathFolder / "err");
    return result;
}

int LivingMembers(pid_t nGroup) {
    int nLiving = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stream(entry.path() / "stat");
        std::string strStat;
        // Entries without a readable stat file are passed over, as is a process that ends between
        // the listing and the read.
        if (!std::getline(stream, strStat)) {
            continue;
        }
        // pid (comm) state ppid pgrp ...; comm may hold blanks, so read after the last ')'.
        const std::size_t nClose = strStat.rfind(')');
        if (nClose == std::string::npos) {
            continue;
        }
        char cState = 0;
        long nParent = 0;
        long nGroupOf = 0;
        // For "42 (a b) S 1 40 ..." the scan starts after the ')' and reads state S, parent 1 and
        // group 40.
        if (std::sscanf(strStat.c_str() + nClose + 1, " %c %ld %ld", &cState, &nParent,
                        &nGroupOf) == 3 &&
            nGroupOf == nGroup && cState != 'Z' && cState != 'X') {
            ++nLiving;
        }
    }
    return nLiving;
}

bool GroupEndsWithin(pid_t nGroup, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The count comes before the clock check, so even a zero timeout looks once.
    while (LivingMembers(nGroup) > 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Unlike LivingMembers this does not check the state, so a zombie child is listed too. Linux cuts
// a program's command name to 15 characters, so strName must be given in that cut form.
std::vector<pid_t> ChildrenNamed(pid_t nParent, const std::string& strName) {
    std::vector<pid_t> vecChildren;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stream(entry.path() / "stat");
        std::string strStat;
        if (!std::getline(stream, strStat)) {
            continue;
        }
        const std::size_t nOpen = strStat.find('(');
        const std::size_t nClose = strStat.rfind(')');
        if (nOpen == std::string::npos || nClose == std::string::npos) {
            continue;
        }
        char cState = 0;
        long nParentOf = 0;
        if (std::sscanf(strStat.c_str() + nClose + 1, " %c %ld", &cState, &nParentOf) == 2 &&
            nParentOf == nParent && strStat.substr(nOpen + 1, nClose - nOpen - 1) == strName) {
            // stol reads the leading process id and stops at the blank after it.
            vecChildren.push_back(static_cast<pid_t>(std::stol(strStat)));
        }
    }
    return vecChildren;
}

} // namespace NavmarkChromiumTest
