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
    // ChromiumError for an error answer, a closed connection, a signal, or when the time runs
    // out. An empty session names the browser itself.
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

    bool IsOpen() const noexcept { return m_bOpen && !m_bPeerGone; }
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
    bool Wait(bool bWrite, Deadline deadline, const std::string& strWhat);
    void ReadAvailable();
    // Handles every complete message in the inbox.
    void Dispatch();
    void Handle(const char* pBegin, const char* pEnd);
    // Throws; bBroken: the connection cannot be used any more.
    [[noreturn]] void Fail(const std::string& strWhy, bool bBroken = false);

    int m_fd;
    bool m_bOpen = true;
    bool m_bPeerGone = false; // the browser closed its end
    std::string m_strInbox;
    std::size_t m_nScanned = 0; // the inbox holds no NUL before this position
    std::int64_t m_nNextId = 1;
    std::optional<std::int64_t> m_optAwaited;
    std::optional<nlohmann::json> m_optAnswer;
    std::unordered_set<std::int64_t> m_setPosted;
    EventHandler m_fnEventHandler;
    std::uint64_t m_nRoundTrips = 0;
    std::uint64_t m_nFailedPosts = 0;
    std::vector<std::string> m_vecPostFailures;
};

} // namespace NavmarkChromium
