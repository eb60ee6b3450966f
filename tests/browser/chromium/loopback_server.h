// A small HTTP server of the test's own on 127.0.0.1 (a free port the system picks): serves a
// fixed set of pages while it lives, nothing else, and stops when it goes.
#pragma once

#include <atomic>
#include <httplib.h>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace NavmarkChromiumTest {

using PageMap = std::map<std::string, std::string>;

// A request as the server received it: a form's fields arrive in its params (from the query
// or, posted, from the body).
struct ReceivedRequest {
    std::string strMethod;
    std::string strPath;
    std::multimap<std::string, std::string> mapParams;
    std::string strBody;
};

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
    // Serves the page at the path from now on, in place of what it served.
    void SetPage(const std::string& strPath, std::string strPage);
    // The page at the path is served with this HTTP status (404, 501, ...) from now on.
    void SetStatus(const std::string& strPath, int nStatus);
    // Requests for the path are held unanswered until the server stops (at most 20 seconds).
    void Hold(const std::string& strPath);
    // Requests for the path get the first half of the page at once and the rest when the server
    // stops (at most 20 seconds later): a document that streams slowly.
    void Stream(const std::string& strPath);
    // Requests answered so far, by path.
    std::map<std::string, int> Requests();
    // Every request received so far, in order; a POST is answered with a short page.
    std::vector<ReceivedRequest> Received();

private:
    // Returns once the server stops, or after 20 seconds.
    void WaitForStop() const;

    PageMap m_mapPages;
    httplib::Server m_server;
    std::mutex m_mutex;
    std::map<std::string, int> m_mapRequests;
    std::vector<ReceivedRequest> m_vecReceived;
    std::set<std::string> m_setHeld;
    std::set<std::string> m_setStreamed;
    std::map<std::string, int> m_mapStatus;
    std::atomic<bool> m_bStopping{false};
    int m_nPort = -1;
    std::thread m_thread;
};

} // namespace NavmarkChromiumTest
