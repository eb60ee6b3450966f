// Runs a program of the build (no shell) with its standard input empty and its output kept in
// files, for the suites that test whole programs: started, then waited for.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace NavmarkTest {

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

} // namespace NavmarkTest
