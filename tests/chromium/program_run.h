// Runs a program of the build (no shell) with its output kept in files, for the command-line
// suites: started, then waited for.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace NavmarkChromiumTest {

struct ProgramResult {
    bool bExited = false; // else it ended by a signal
    int nStatus = -1;     // the exit status, or the signal
    std::string strOut;
    std::string strErr;
};

class ProgramRun {
public:
    // vecEnvironment: "NAME=value" entries that replace or join the test's own environment.
    ProgramRun(const std::string& strProgram, const std::vector<std::string>& vecArguments,
               const std::vector<std::string>& vecEnvironment = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t Pid() const { return m_nPid; }
    // Waits for the end (killing the program after the timeout) and reads its output.
    ProgramResult Wait(std::chrono::milliseconds timeout = std::chrono::seconds(60));

private:
    std::filesystem::path m_pathFolder;
    pid_t m_nPid = 0;
};

// The processes of the group that are still alive (zombies count as ended).
int LivingMembers(pid_t nGroup);

// True when no process of the group is alive within the time. Processes that were sent
// SIGKILL take a moment to end.
bool GroupEndsWithin(pid_t nGroup, std::chrono::milliseconds timeout);

// The processes whose parent is nParent and whose command name is strName.
std::vector<pid_t> ChildrenNamed(pid_t nParent, const std::string& strName);

} // namespace NavmarkChromiumTest
