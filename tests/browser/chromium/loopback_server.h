// A small HTTP server of the test's own on 127.0.0.1 (a free port the system picks): serves a
// fixed set of pages while it lives, nothing else, and stops when it goes.
#pragma once

#include <atomic>
#include <httplib.h>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace NavmarkChromiumTest {

using PageMap = std::map<std::string, std::string>;

class LoopbackServer {
public:
    // Pages by path ("/index.html"), all served as HTML.
    explicit LoopbackServer(PageMap mapPages);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return m_nPort; }
    // "http://127.0.0.1:PORT" followed by the path.
    std::string Address(const std::string& strPath) const;
    // Requests for the path are held unanswered until the server stops (at most 20 seconds).
    void Hold(const std::string& strPath);
    // Requests answered so far, by path.
    std::map<std::string, int> Requests();

private:
    PageMap m_mapPages;
    httplib::Server m_server;
    std::mutex m_mutex;
    std::map<std::string, int> m_mapRequests;
    std::set<std::string> m_setHeld;
    std::atomic<bool> m_bStopping{false};
    int m_nPort = -1;
    std::thread m_thread;
};

} // namespace NavmarkChromiumTest
