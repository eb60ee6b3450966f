// A blank tab of the browser, attached over the same connection as a page session and closed
// with this object: a scratch page that no page's script can reach.
#pragma once

#include "browser/chromium/devtools_connection.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

namespace NavmarkChromium {

class BlankTab {
public:
    // Opens the tab; throws ChromiumError.
    BlankTab(DevToolsConnection& connection, std::chrono::milliseconds timeout);
    BlankTab(const BlankTab&) = delete;
    BlankTab& operator=(const BlankTab&) = delete;
    ~BlankTab();

    // A DevTools command of the tab; returns its result. Throws ChromiumError.
    nlohmann::json Call(const std::string& strMethod, nlohmann::json params);

private:
    void Close() noexcept;

    DevToolsConnection& m_connection;
    std::chrono::milliseconds m_timeout;
    std::string m_strTarget;
    std::string m_strSession;
};

} // namespace NavmarkChromium
