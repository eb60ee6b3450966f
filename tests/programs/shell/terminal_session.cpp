/*
 * Runs a program as a child process on a pseudo-terminal, so that a test can type keys at it and
 * read its screen output. Whatever Read takes from the terminal is appended to m_strOutput, which
 * both WaitFor and Wait fill. WaitFor searches onward from its last match, so texts must be
 * awaited in the order they appear. Wait collects the exit status, after which the destructor has
 * no child left to kill.
 */
#include "terminal_session.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace NavmarkShellTest {

TerminalSession::TerminalSession(const std::vector<std::string>& vecArguments, int nRows) {
    std::vector<char*> vecArgv;
    // execv takes pointers to writable characters, so these copies must stay unchanged in place
    // until the child has used them.
    std::vector<std::string> vecCopies = vecArguments;
    for (std::string& strArgument : vecCopies) {
        vecArgv.push_back(strArgument.data());
    }
    vecArgv.push_back(nullptr);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(nRows);
    size.ws_col = 120;
    m_nPid = ::forkpty(&m_nMaster, nullptr, nullptr, &size);
    if (m_nPid < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (m_nPid == 0) {
        ::setenv("LANG", "C.UTF-8", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_CTYPE");
        ::setenv("TERM", "xterm", 1);
        ::execv(vecArgv[0], vecArgv.data());
        ::_exit(127);
    }
}

TerminalSession::~TerminalSession() {
    // A negative status means the child is not yet reaped; afterwards its pid may belong to
    // another process and must not be killed.
    if (m_nPid > 0 && m_nStatus < 0) {
        ::kill(m_nPid, SIGKILL);
        ::waitpid(m_nPid, nullptr, 0);
    }
    if (m_nMaster >= 0) {
        ::close(m_nMaster);
    }
}

void TerminalSession::Type(const std::string& strKeys) {
    // A key at a time, as typed: the line editor reads them one by one.
    for (const char ch : strKeys) {
        if (::write(m_nMaster, &ch, 1) != 1) {
            throw std::runtime_error("cannot write to the terminal");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool TerminalSession::Read(std::chrono::milliseconds wait) {
    pollfd poll{m_nMaster, POLLIN, 0};
    const int nReady = ::poll(&poll, 1, static_cast<int>(wait.count()));
    if (nReady <= 0) {
        // A timeout or an interrupting signal does not end the session, so the caller may try
        // again.
        return nReady == 0 || errno == EINTR;
    }
    char buffer[4096];
    const ssize_t nRead = ::read(m_nMaster, buffer, sizeof buffer);
    if (nRead <= 0) {
        return false; // the terminal closed: the program ended
    }
    m_strOutput.append(buffer, static_cast<std::size_t>(nRead));
    return true;
}

bool TerminalSession::WaitFor(const std::string& strText, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const std::size_t nAt = m_strOutput.find(strText, m_nFoundEnd);
            nAt != std::string::npos) {
            m_nFoundEnd = nAt + strText.size();
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline || !Read(std::chrono::milliseconds(50))) {
            return false;
        }
    }
}

int TerminalSession::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_nStatus < 0) {
        int nStatus = 0;
        const pid_t nDone = ::waitpid(m_nPid, &nStatus, WNOHANG);
        if (nDone == m_nPid) {
            m_nStatus = nStatus;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        // Reading on lets a child blocked on a full terminal buffer finish its output and exit.
        Read(std::chrono::milliseconds(20));
    }
    // What it showed last.
    for (std::size_t nBefore = 0; nBefore != m_strOutput.size();) {
        nBefore = m_strOutput.size();
        if (!Read(std::chrono::milliseconds(20))) {
            break;
        }
    }
    // A signal's number is added to 128, so SIGKILL (9) gives 137.
    return WIFEXITED(m_nStatus) ? WEXITSTATUS(m_nStatus) : 128 + WTERMSIG(m_nStatus);
}

} // namespace NavmarkShellTest
