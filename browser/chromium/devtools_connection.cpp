/*
 * Carries numbered JSON commands to the browser and sorts what comes back, entirely on the calling
 * thread. Send writes a command, Wait polls the socket and appends arrivals to the inbox, and
 * Dispatch cuts the inbox at NUL bytes and passes the pieces to Handle. Handle routes a message to
 * the waiting Call, to the failure count of posted commands or to the event handler. Nothing is
 * handled between calls, so events and posted answers stay queued until the next Call or
 * PumpUntil. Reading and handling are kept apart so that Send can read without running a handler.
 */
#include "browser/chromium/devtools_connection.h"

#include "browser/chromium/chromium_error.h"
#include "browser/chromium/termination_signals.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <utility>

namespace NavmarkChromium {

namespace {

// Bounds only the stored texts; the failure counter goes on past it.
constexpr std::size_t kMaxPostFailuresKept = 100;

// A passed deadline gives 0, so poll returns at once instead of blocking on a negative value. A
// wait of 90 s gives 60'000, and Wait polls again for the rest.
int RemainingMilliseconds(std::chrono::steady_clock::time_point deadline) {
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(remaining.count(), 0, 60'000));
}

// "30 s", or "1500 ms" for a wait of no whole number of seconds.
std::string DurationText(std::chrono::milliseconds duration) {
    if (duration.count() % 1000 == 0) {
        return std::to_string(duration.count() / 1000) + " s";
    }
    return std::to_string(duration.count()) + " ms";
}

std::string ErrorText(const nlohmann::json& error) {
    std::string strText = error.value("message", std::string("unknown error"));
    if (const auto it = error.find("data"); it != error.end() && it->is_string()) {
        strText += ": " + it->get<std::string>();
    }
    return strText;
}

} // namespace

// Keeps the descriptor's other flags and adds non-blocking mode, so that poll in Wait is the one
// place that blocks and deadlines hold.
DevToolsConnection::DevToolsConnection(int fd) : m_fd(fd) {
    const int nFlags = ::fcntl(m_fd, F_GETFL);
    if (nFlags < 0 || ::fcntl(m_fd, F_SETFL, nFlags | O_NONBLOCK) != 0) {
        throw ChromiumError(std::string("cannot use the DevTools connection: ") +
                            std::strerror(errno));
    }
}

// There is one slot for the awaited number and one for its answer, so one Call can wait at a time.
// The deadline covers sending and answering together.
nlohmann::json DevToolsConnection::Call(const std::string& strMethod, nlohmann::json params,
                                        const std::string& strSession,
                                        std::chrono::milliseconds timeout) {
    if (const std::string* pEnd = EndOf(strSession)) {
        throw ChromiumError(*pEnd);
    }
    const Deadline deadline = std::chrono::steady_clock::now() + timeout;
    const std::int64_t nId = Send(strMethod, std::move(params), strSession, deadline);
    // Set after Send without risk of missing the answer: Send may already have read it into the
    // inbox, but does not dispatch.
    m_optAwaited = nId;
    m_optAnswer.reset();
    ++m_nRoundTrips;
    // Clears the awaited number on a throw as well. An answer that arrives after a timeout then
    // matches neither the awaited nor the posted numbers, and Handle drops it.
    struct Forget {
        DevToolsConnection& self;
        ~Forget() { self.m_optAwaited.reset(); }
    } forget{*this};
    const std::string strTimeout = TimeoutMessage(strSession.empty() ? "the browser" : "the page",
                                                  "the answer to " + strMethod, timeout);
    // Must come before the first Wait: if Send already read the answer, poll could sit until the
    // deadline for bytes that are no longer in the socket.
    Dispatch();
    // The event handler run by Dispatch may end the session, hence the check on each round. An
    // answer handled in the same batch still wins, because the loop ends first.
    while (!m_optAnswer) {
        // A tab that crashed or closed never answers: no need to wait for the time to run out.
        if (const std::string* pEnd = EndOf(strSession)) {
            throw ChromiumError(*pEnd + " (while waiting for the answer to " + strMethod + ")");
        }
        Wait(false, deadline, strTimeout);
        Dispatch();
    }
    nlohmann::json answer = std::move(*m_optAnswer);
    m_optAnswer.reset();
    if (const auto it = answer.find("error"); it != answer.end()) {
        throw ChromiumError(strMethod + " failed: " + ErrorText(*it));
    }
    if (const auto it = answer.find("result"); it != answer.end()) {
        return std::move(*it);
    }
    // An answer with neither error nor result counts as success with an empty object.
    return nlohmann::json::object();
}

void DevToolsConnection::Post(const std::string& strMethod, nlohmann::json params,
                              const std::string& strSession, std::chrono::milliseconds timeout) {
    const std::int64_t nId =
        Send(strMethod, std::move(params), strSession, std::chrono::steady_clock::now() + timeout);
    // Remembered so that Handle can tell a failed post from a late answer nobody awaits. The
    // answer stays in the socket or inbox until a later dispatch.
    m_setPosted.insert(nId);
}

void DevToolsConnection::PumpUntil(const std::function<bool()>& fnDone,
                                   std::chrono::milliseconds timeout, const std::string& strWhat) {
    const Deadline deadline = std::chrono::steady_clock::now() + timeout;
    const std::string strTimeout =
        "the wait of " + DurationText(timeout) + " for " + strWhat + " ran out";
    // Messages already read may satisfy fnDone, so they are handled before any waiting; a
    // condition that already holds succeeds even with a timeout of 0.
    Dispatch();
    while (!fnDone()) {
        Wait(false, deadline, strTimeout);
        Dispatch();
    }
}

void DevToolsConnection::EndSession(const std::string& strSession, const std::string& strWhy) {
    if (!strSession.empty()) {
        // try_emplace leaves an existing entry alone, which keeps the first reason. The empty
        // session is the browser itself and cannot be ended here.
        m_mapEndedSessions.try_emplace(strSession, strWhy);
    }
}

const std::string* DevToolsConnection::EndOf(const std::string& strSession) const {
    if (strSession.empty()) {
        return nullptr;
    }
    const auto it = m_mapEndedSessions.find(strSession);
    // The pointer stays valid when further sessions are added, since unordered_map does not move
    // its elements, and this class erases none.
    return it != m_mapEndedSessions.end() ? &it->second : nullptr;
}

// The most specific reason comes first: a recorded break, then the browser's closed end, then our
// own Close.
std::string DevToolsConnection::ClosedReason() const {
    if (!m_strBrokenReason.empty()) {
        return m_strBrokenReason;
    }
    if (m_bPeerGone) {
        return "the browser closed its DevTools connection (it has ended)";
    }
    return m_bOpen ? std::string()
                   : std::string("the DevTools connection to the browser is closed");
}

std::string DevToolsConnection::TimeoutMessage(const std::string& strWho,
                                               const std::string& strWhat,
                                               std::chrono::milliseconds timeout) const {
    // A page that does not answer has a script that runs without end or has exhausted its
    // memory, or its machine is too busy for the wait.
    const std::string strCause =
        strWho == "the page" ? "; a script of the page may run without end, or the machine is busy"
                             : "";
    return strWho + " did not answer in " + DurationText(timeout) + " (waiting for " + strWhat +
           strCause + "; " + m_strTimeoutSetting + " sets the wait)";
}

std::int64_t DevToolsConnection::Send(const std::string& strMethod, nlohmann::json params,
                                      const std::string& strSession, Deadline deadline) {
    if (!m_bOpen || m_bPeerGone) {
        Fail(ClosedReason());
    }
    const std::int64_t nId = m_nNextId++;
    nlohmann::json message{{"id", nId}, {"method", strMethod}, {"params", std::move(params)}};
    if (!strSession.empty()) {
        message["sessionId"] = strSession;
    }
    std::string strBytes = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    strBytes.push_back('\0');
    std::size_t nSent = 0;
    const std::string strTimeout = "the browser did not take the command " + strMethod +
                                   " within the wait (" + m_strTimeoutSetting + " sets it)";
    // A send may take only part of the bytes, so the loop goes on from nSent. Wait also reads
    // while we write; otherwise both sides could block on full buffers. If it returns false
    // because the browser has gone, the next Wait throws.
    while (nSent < strBytes.size()) {
        if (!Wait(true, deadline, strTimeout)) {
            continue;
        }
        // MSG_NOSIGNAL turns a closed peer into EPIPE, where SIGPIPE would by default end the
        // whole program.
        const ssize_t n = ::send(m_fd, strBytes.data() + nSent, strBytes.size() - nSent,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            nSent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
            // Comes before Fail so that ClosedReason can already include how the browser ended.
            NotePeerGone();
            Fail(ClosedReason(), true);
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            Fail(std::string("the browser's DevTools connection broke: ") + std::strerror(errno),
                 true);
        }
    }
    return nId;
}

// True means writable. False means that something was read or the browser has gone, and the caller
// should dispatch or try again. A write wait that only finds input reads it and keeps polling.
bool DevToolsConnection::Wait(bool bWrite, Deadline deadline, const std::string& strTimeout) {
    for (;;) {
        if (m_bPeerGone) {
            Fail(ClosedReason(), true);
        }
        if (!m_bOpen) {
            Fail(ClosedReason());
        }
        // Checked again after an interrupted poll, so a termination signal ends the wait promptly.
        // The connection is not marked broken by it.
        if (const int nSignal = TerminationSignal(); nSignal != 0) {
            Fail("interrupted by signal " + std::to_string(nSignal));
        }
        pollfd entry{m_fd, static_cast<short>(POLLIN | (bWrite ? POLLOUT : 0)), 0};
        const int nTimeout = RemainingMilliseconds(deadline);
        const int nReady = ::poll(&entry, 1, nTimeout);
        if (nReady < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(std::string("cannot wait for the browser: ") + std::strerror(errno));
        }
        // Poll may return before the deadline because one wait is capped at 60 s, so the clock
        // decides whether time has run out.
        if (nReady == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                throw ChromiumTimeout(strTimeout);
            }
            continue;
        }
        if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            ReadAvailable();
            if (m_bPeerGone) {
                return false;
            }
        }
        if (bWrite && (entry.revents & POLLOUT) != 0) {
            return true;
        }
        if (!bWrite) {
            return false;
        }
    }
}

// Drains the socket until it would block and only appends; incomplete messages are fine here, as
// Dispatch leaves them in the inbox.
void DevToolsConnection::ReadAvailable() {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            m_strInbox.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0 || (n < 0 && errno == ECONNRESET)) {
            // Messages read before the end are still handled; the next wait fails.
            NotePeerGone();
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        }
        Fail(std::string("the browser's DevTools connection broke: ") + std::strerror(errno), true);
    }
}

void DevToolsConnection::NotePeerGone() {
    m_bPeerGone = true;
    // The description is fetched once and stored, so later errors repeat it. A reason recorded
    // earlier is kept.
    if (m_strBrokenReason.empty() && m_fnDescribeEnd) {
        m_strBrokenReason = m_fnDescribeEnd();
    }
}

void DevToolsConnection::Dispatch() {
    std::size_t nStart = 0;
    try {
        for (;;) {
            // Skips bytes already searched. With "abc" left over, m_nScanned is 3; when "d", NUL,
            // "ef" arrive, the search starts at 3 and finds the NUL at 4. "abcd" is handled, "ef"
            // stays and m_nScanned becomes 2.
            const std::size_t nEnd = m_strInbox.find('\0', std::max(nStart, m_nScanned));
            if (nEnd == std::string::npos) {
                break;
            }
            // Moves nStart past the message before handling it, so a throw cannot cause it to be
            // handled twice.
            const std::size_t nBegin = std::exchange(nStart, nEnd + 1);
            Handle(m_strInbox.data() + nBegin, m_strInbox.data() + nEnd);
        }
    } catch (...) {
        // What was handled stays handled, also when an event handler throws.
        m_strInbox.erase(0, nStart);
        // The messages after the failed one were not searched yet, so the next search starts at
        // the front.
        m_nScanned = 0;
        throw;
    }
    m_strInbox.erase(0, nStart);
    m_nScanned = m_strInbox.size();
}

void DevToolsConnection::Handle(const char* pBegin, const char* pEnd) {
    // Parsed into its own object before anything else runs: a handler that sends may grow the
    // inbox and invalidate pBegin and pEnd. Bad JSON yields a discarded value here, not an
    // exception.
    nlohmann::json message = nlohmann::json::parse(pBegin, pEnd, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        Fail("the browser sent a message that is no JSON object", true);
    }
    const auto itId = message.find("id");
    if (itId == message.end()) {
        if (m_fnEventHandler) {
            m_fnEventHandler(message);
        }
        return;
    }
    if (!itId->is_number_integer()) {
        return;
    }
    const std::int64_t nId = itId->get<std::int64_t>();
    if (m_optAwaited && *m_optAwaited == nId) {
        m_optAnswer = std::move(message);
    } else if (m_setPosted.erase(nId) != 0) {
        std::string strFailure;
        if (const auto it = message.find("error"); it != message.end()) {
            strFailure = ErrorText(*it);
        } else if (const auto itResult = message.find("result");
                   itResult != message.end() && itResult->contains("exceptionDetails")) {
            const nlohmann::json& details = itResult->at("exceptionDetails");
            strFailure = details.value("text", std::string("a page script failed"));
            if (const auto itException = details.find("exception");
                itException != details.end() && itException->contains("description")) {
                strFailure = itException->at("description").get<std::string>();
                // Keeps the first line and drops the stack trace: "TypeError: x is null" followed
                // by "at f" lines becomes just "TypeError: x is null".
                strFailure = strFailure.substr(0, strFailure.find('\n'));
            }
        } else {
            return;
        }
        ++m_nFailedPosts;
        if (m_vecPostFailures.size() < kMaxPostFailuresKept) {
            m_vecPostFailures.push_back(std::move(strFailure));
        }
    }
}

// With bBroken the connection is shut for good and the first reason stays, so a description stored
// by NotePeerGone is not overwritten. Without it the state is unchanged and later calls may still
// work.
void DevToolsConnection::Fail(const std::string& strWhy, bool bBroken) {
    if (bBroken) {
        m_bOpen = false;
        if (m_strBrokenReason.empty()) {
            m_strBrokenReason = strWhy;
        }
    }
    throw ChromiumError(strWhy);
}

} // namespace NavmarkChromium
