// navmark-shell run on a terminal of the test's own (a pseudo-terminal): keys are written to
// it as a person types them, and what the program shows is read back.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace NavmarkShellTest {

class TerminalSession {
public:
    // Starts the program with the arguments on a terminal of nRows rows, in the UTF-8 locale.
    TerminalSession(const std::vector<std::string>& vecArguments, int nRows = 40);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Types the keys (bytes as a terminal sends them: "\r" for Enter, "\x03" for Ctrl-C).
    void Type(const std::string& strKeys);
    // Reads until the output after the text that the last wait found holds strText (true), or
    // the time is up or the program ended (false).
    bool WaitFor(const std::string& strText,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // What the program showed, all of it, and since the text that the last wait found.
    const std::string& Output() const { return m_strOutput; }
    std::string OutputSinceFound() const { return m_strOutput.substr(m_nFoundEnd); }
    // Waits for the program to end: its exit status, or -1 (killed) when it did not end in time.
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    pid_t Pid() const { return m_nPid; }

private:
    // Reads what is there, waiting at most the time given; false once the program has ended.
    bool Read(std::chrono::milliseconds wait);

    pid_t m_nPid = -1;
    int m_nMaster = -1;
    std::string m_strOutput;
    std::size_t m_nFoundEnd = 0;
    int m_nStatus = -1;
};

} // namespace NavmarkShellTest
