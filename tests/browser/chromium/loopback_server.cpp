/*
 * Answers the browser from a map of pages while a test runs, on a thread that the constructor
 * starts and the destructor joins. A GET is recorded, then held if its path asks for it, and only
 * then is its page looked up and sent whole or in two halves; a POST is recorded and gets a fixed
 * page. One mutex guards the pages, settings and records, which the test and the handlers share.
 * Waiting handlers watch an atomic flag instead, so they block nobody.
 */
#include "loopback_server.h"

#include <chrono>
#include <optional>
#include <stdexcept>

namespace NavmarkChromiumTest {

LoopbackServer::LoopbackServer(PageMap mapPages) : m_mapPages(std::move(mapPages)) {
    m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        bool bHeld = false;
        bool bStreamed = false;
        {
            std::lock_guard lock(m_mutex);
            ++m_mapRequests[request.path];
            m_vecReceived.push_back({request.method,
                                     request.path,
                                     {request.params.begin(), request.params.end()},
                                     request.body});
            bHeld = m_setHeld.count(request.path) > 0;
            bStreamed = m_setStreamed.count(request.path) > 0;
        }
        // Waits with the mutex released, so the test can still call SetPage or Requests. The page
        // is looked up afterwards, so a held request gets the page as it stands when the wait
        // ends.
        if (bHeld) {
            WaitForStop();
        }
        std::optional<std::string> optPage;
        {
            std::lock_guard lock(m_mutex);
            if (const auto it = m_mapPages.find(request.path); it != m_mapPages.end()) {
                optPage = it->second;
            }
            if (const auto it = m_mapStatus.find(request.path); it != m_mapStatus.end()) {
                response.status = it->second;
            }
        }
        // A path without a page gets 404 even if SetStatus named another status for it.
        if (!optPage) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        if (bStreamed) {
            // The provider runs after this handler has returned, so it keeps its own copy of the
            // page. It is called again with the count of bytes already sent: a page of 10 bytes
            // sends 5 at offset 0, then waits and sends the other 5 from offset 5.
            response.set_chunked_content_provider(
                "text/html; charset=utf-8",
                [this, strPage = *optPage](std::size_t nOffset, httplib::DataSink& sink) {
                    if (nOffset == 0) {
                        return sink.write(strPage.data(), strPage.size() / 2);
                    }
                    WaitForStop();
                    sink.write(strPage.data() + nOffset, strPage.size() - nOffset);
                    sink.done();
                    return true;
                });
            return;
        }
        response.set_content(*optPage, "text/html; charset=utf-8");
    });
    m_server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(m_mutex);
            ++m_mapRequests[request.path];
            m_vecReceived.push_back({request.method,
                                     request.path,
                                     {request.params.begin(), request.params.end()},
                                     request.body});
        }
        response.set_content("<!DOCTYPE html><p>Received.</p>", "text/html; charset=utf-8");
    });
    // One request per connection, so that stopping never waits for an idle browser connection.
    m_server.set_keep_alive_max_count(1);
    // A connection the browser opened ahead and never used holds a worker only this long.
    m_server.set_read_timeout(0, 300'000);
    m_server.set_keep_alive_timeout(1);
    // Listening starts here, so the browser may connect before the thread accepts.
    m_nPort = m_server.bind_to_any_port("127.0.0.1");
    // Thrown before the thread exists, so nothing is left to join.
    if (m_nPort <= 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() {
    // Set before the join, which waits for running handlers; otherwise a held request could delay
    // it until its deadline.
    m_bStopping = true;
    m_server.stop();
    m_thread.join();
}

std::string LoopbackServer::Address(const std::string& strPath) const {
    return "http://127.0.0.1:" + std::to_string(m_nPort) + strPath;
}

void LoopbackServer::SetPage(const std::string& strPath, std::string strPage) {
    std::lock_guard lock(m_mutex);
    m_mapPages[strPath] = std::move(strPage);
}

void LoopbackServer::SetStatus(const std::string& strPath, int nStatus) {
    std::lock_guard lock(m_mutex);
    m_mapStatus[strPath] = nStatus;
}

void LoopbackServer::Hold(const std::string& strPath) {
    std::lock_guard lock(m_mutex);
    m_setHeld.insert(strPath);
}

void LoopbackServer::Stream(const std::string& strPath) {
    std::lock_guard lock(m_mutex);
    m_setStreamed.insert(strPath);
}

// Polls every 20 milliseconds; at the deadline the caller simply goes on and answers.
void LoopbackServer::WaitForStop() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_bStopping && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::map<std::string, int> LoopbackServer::Requests() {
    std::lock_guard lock(m_mutex);
    return m_mapRequests;
}

std::vector<ReceivedRequest> LoopbackServer::Received() {
    std::lock_guard lock(m_mutex);
    return m_vecReceived;
}

} // namespace NavmarkChromiumTest
