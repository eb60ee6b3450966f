// The DevTools protocol over the browser's pipe: one JSON message per command, answer and
// event, each ended by a NUL byte. Commands are numbered; a call waits for the answer with its
// number, and handles the events that arrive meanwhile.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace NavmarkChromium {

class DevToolsConnection {
public:
    using EventHandler = std::function<void(const nlohmann::json& message)>;

    // Talks over fd (our end of the browser's socket), which stays owned by the caller and must
    // outlive the connection.
    explicit DevToolsConnection(int fd);
    DevToolsConnection(const DevToolsConnection&) = delete;
    DevToolsConnection& operator=(const DevToolsConnection&) = delete;

    // Sends a command and waits for its answer; returns the answer's result. Throws
    // ChromiumError for an error answer, a closed connection, an ended session or a signal, and
    // ChromiumTimeout when the time runs out: "the browser did not answer" for a call of the
    // browser itself (an empty session), "the page did not answer" for a call of a tab.
    nlohmann::json Call(const std::string& strMethod, nlohmann::json params,
                        const std::string& strSession, std::chrono::milliseconds timeout);
    // Sends a command without waiting for its answer, which is only counted when it is an
    // error. Throws like Call when the command cannot be sent.
    void Post(const std::string& strMethod, nlohmann::json params, const std::string& strSession,
              std::chrono::milliseconds timeout);
    // Handles arriving messages until fnDone() holds; throws like Call (pszWhat says what was
    // awaited) when the time runs out first.
    void PumpUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout,
                   const std::string& strWhat);

    // Receives every event (a message without a number), while a call or pump handles messages.
    void SetEventHandler(EventHandler fnHandler) { m_fnEventHandler = std::move(fnHandler); }
    // Ends a session (its tab crashed or closed): the call that awaits an answer in it, and
    // every later call in it, throws ChromiumError with strWhy. The first reason stays.
    void EndSession(const std::string& strSession, const std::string& strWhy);
    // How a timeout's message names the setting that decides the wait (for a program: its
    // option); default "the browser timeout".
    void SetTimeoutSetting(std::string strSetting) { m_strTimeoutSetting = std::move(strSetting); }
    // Says how the browser ended, once it has closed its end (for example "the browser ended
    // (signal 9)"); without it the message says that the browser closed the connection.
    void SetEndDescription(std::function<std::string()> fnDescribe) {
        m_fnDescribeEnd = std::move(fnDescribe);
    }

    bool IsOpen() const noexcept { return m_bOpen && !m_bPeerGone; }
    // Why the connection cannot be used (empty while it can).
    std::string ClosedReason() const;
    // Stops all traffic: every later call throws at once.
    void Close() noexcept { m_bOpen = false; }

    std::uint64_t RoundTrips() const noexcept { return m_nRoundTrips; }
    // Commands sent without waiting whose answer was an error or a script's exception: how
    // many, and what the first of them said.
    std::uint64_t FailedPosts() const noexcept { return m_nFailedPosts; }
    const std::vector<std::string>& PostFailures() const noexcept { return m_vecPostFailures; }

private:
    using Deadline = std::chrono::steady_clock::time_point;

    std::int64_t Send(const std::string& strMethod, nlohmann::json params,
                      const std::string& strSession, Deadline deadline);
    // Waits for the socket to be ready for reading (and writing, when bWrite); reads what has
    // arrived into the inbox. Returns true when it may be written to.
    // strTimeout: the message when the deadline passes first.
    bool Wait(bool bWrite, Deadline deadline, const std::string& strTimeout);
    std::string TimeoutMessage(const std::string& strWho, const std::string& strWhat,
                               std::chrono::milliseconds timeout) const;
    // The ended session's reason, or null.
    const std::string* EndOf(const std::string& strSession) const;
    void ReadAvailable();
    // The browser has closed its end (or reset it): notes how it ended.
    void NotePeerGone();
    // Handles every complete message in the inbox.
    void Dispatch();
    void Handle(const char* pBegin, const char* pEnd);
    // Throws; bBroken: the connection cannot be used any more.
    [[noreturn]] void Fail(const std::string& strWhy, bool bBroken = false);

    int m_fd;
    bool m_bOpen = true;
    bool m_bPeerGone = false;      // the browser closed its end
    std::string m_strBrokenReason; // why the connection broke, once it has
    std::string m_strInbox;
    std::size_t m_nScanned = 0; // the inbox holds no NUL before this position
    std::int64_t m_nNextId = 1;
    std::optional<std::int64_t> m_optAwaited;
    std::optional<nlohmann::json> m_optAnswer;
    std::unordered_set<std::int64_t> m_setPosted;
    EventHandler m_fnEventHandler;
    std::unordered_map<std::string, std::string> m_mapEndedSessions;
    std::string m_strTimeoutSetting = "the browser timeout";
    std::function<std::string()> m_fnDescribeEnd;
    std::uint64_t m_nRoundTrips = 0;
    std::uint64_t m_nFailedPosts = 0;
    std::vector<std::string> m_vecPostFailures;
};

} // namespace NavmarkChromium
