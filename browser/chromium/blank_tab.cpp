/*
 * Opens a tab and attaches to it on construction, then sends the tab's commands under the session
 * id that the attach returned. The target id is kept to close the tab again.
 */
#include "browser/chromium/blank_tab.h"

namespace NavmarkChromium {

BlankTab::BlankTab(DevToolsConnection& connection, std::chrono::milliseconds timeout)
    : m_connection(connection), m_timeout(timeout) {
    m_strTarget = m_connection.Call("Target.createTarget", {{"url", "about:blank"}}, "", m_timeout)
                      .at("targetId")
                      .get<std::string>();
    try {
        m_strSession = m_connection
                           .Call("Target.attachToTarget",
                                 {{"targetId", m_strTarget}, {"flatten", true}}, "", m_timeout)
                           .at("sessionId")
                           .get<std::string>();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the tab created above has to
        // be closed here.
        Close();
        throw;
    }
}

BlankTab::~BlankTab() {
    Close();
}

nlohmann::json BlankTab::Call(const std::string& strMethod, nlohmann::json params) {
    return m_connection.Call(strMethod, std::move(params), m_strSession, m_timeout);
}

// Runs from the destructor and during a rethrow, so standard exceptions must end here.
void BlankTab::Close() noexcept {
    try {
        if (m_connection.IsOpen()) {
            m_connection.Post("Target.closeTarget", {{"targetId", m_strTarget}}, "", m_timeout);
        }
    } catch (const std::exception&) {
        // The browser is gone, and the tab with it.
    }
}

} // namespace NavmarkChromium
