#include "loopback_server.h"

#include <chrono>
#include <stdexcept>

namespace NavmarkChromiumTest {

LoopbackServer::LoopbackServer(PageMap mapPages) : m_mapPages(std::move(mapPages)) {
    m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        bool bHeld = false;
        {
            std::lock_guard lock(m_mutex);
            ++m_mapRequests[request.path];
            bHeld = m_setHeld.count(request.path) > 0;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (bHeld && !m_bStopping && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto it = m_mapPages.find(request.path);
        if (it == m_mapPages.end()) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        response.set_content(it->second, "text/html; charset=utf-8");
    });
    // One request per connection, so that stopping never waits for an idle browser connection.
    m_server.set_keep_alive_max_count(1);
    // A connection the browser opened ahead and never used holds a worker only this long.
    m_server.set_read_timeout(0, 300'000);
    m_server.set_keep_alive_timeout(1);
    // Listening starts here, so the browser may connect before the thread accepts.
    m_nPort = m_server.bind_to_any_port("127.0.0.1");
    if (m_nPort <= 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() {
    m_bStopping = true;
    m_server.stop();
    m_thread.join();
}

std::string LoopbackServer::Address(const std::string& strPath) const {
    return "http://127.0.0.1:" + std::to_string(m_nPort) + strPath;
}

void LoopbackServer::Hold(const std::string& strPath) {
    std::lock_guard lock(m_mutex);
    m_setHeld.insert(strPath);
}

std::map<std::string, int> LoopbackServer::Requests() {
    std::lock_guard lock(m_mutex);
    return m_mapRequests;
}

} // namespace NavmarkChromiumTest
