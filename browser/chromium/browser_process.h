// One running browser process: Chromium, headless, with a new and empty profile folder of its
// own (in TMPDIR, or in /tmp where TMPDIR is missing or too long a path for the socket that the
// browser makes in it), and the DevTools protocol on a socket at its file descriptors 3 and 4 (the
// browser's "pipe" mode; no network port is opened). The process dies with the thread that started
// it, leads its own process group, and is killed with all of its children, and its folder removed,
// when the owner lets go of it.
#pragma once

#include "browser/chromium/unique_fd.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace NavmarkChromium {

struct BrowserLaunch {
    // A program name looked up on PATH, or a path; empty: "chromium", then "chromium-browser".
    std::string strExecutable;
    // Added after the standard arguments.
    std::vector<std::string> vecExtraArguments;
};

// The browser program that launch names; throws ChromiumError saying where it looked.
std::filesystem::path FindBrowserExecutable(const std::string& strExecutable);

class BrowserProcess {
public:
    // Throws ChromiumError when no browser is found or it cannot be started.
    explicit BrowserProcess(const BrowserLaunch& launch);
    ~BrowserProcess();
    BrowserProcess(const BrowserProcess&) = delete;
    BrowserProcess& operator=(const BrowserProcess&) = delete;

    // Our end of the DevTools socket.
    int ConnectionFd() const noexcept { return m_fdConnection.Get(); }
    pid_t Pid() const noexcept { return m_nPid; }
    const std::filesystem::path& Executable() const noexcept { return m_pathExecutable; }
    const std::filesystem::path& Folder() const noexcept { return m_pathFolder; }

    // True once the process has ended (it is not reaped yet, so its id stays reserved).
    bool HasExited() const noexcept;
    // Waits up to the time for the process to end; true when it has.
    bool WaitForExit(std::chrono::milliseconds timeout) const noexcept;
    // How the process ended, for messages: "exit status 1", "signal 9", or "running".
    std::string DescribeExit() const;
    // The last lines that the browser wrote to its error output, joined by " | ".
    std::string ErrorOutputTail(std::size_t nLines) const;

    // Kills the process group, reaps the process and removes the profile folder. Idempotent.
    void Kill() noexcept;

private:
    std::filesystem::path m_pathExecutable;
    std::filesystem::path m_pathFolder; // holds the profile and the browser's error output
    UniqueFd m_fdConnection;
    pid_t m_nPid = 0;
    bool m_bRegistered = false;
};

} // namespace NavmarkChromium
