#include "programs/common/browser_options.h"

#include "programs/common/limit_options.h"
#include "programs/common/usage_error.h"

#include <chrono>

namespace NavmarkCli {

BrowserOptionParser::BrowserOptionParser(CLI::App& app, const BrowserOptionHelp& help)
    : m_app(app) {
    m_pRoot = app.add_option("--root", m_strRoot, help.strRoot)->type_name("DIR");
    app.add_option("--browser", m_strBrowser,
                   "the browser that shows the page: embedded (the HTML loader, the default) "
                   "or chromium (a real, headless Chromium)")
        ->check(CLI::IsMember({"embedded", "chromium"}))
        ->type_name("NAME");
    m_pChromium =
        app.add_option("--chromium", m_strChromium, help.strChromium)->type_name("PROGRAM");
    m_pLoadTimeout = app.add_option("--load-timeout", m_strLoadTimeout, help.strLoadTimeout)
                         ->type_name("SECONDS");
    m_pBrowserTimeout =
        app.add_option("--browser-timeout", m_strBrowserTimeout, help.strBrowserTimeout)
            ->type_name("SECONDS");
}

NavmarkChromium::ChromiumOptions ChromiumOptionsOf(const BrowserOptions& options) {
    NavmarkChromium::ChromiumOptions chromiumOptions;
    chromiumOptions.strExecutable = options.strChromium;
    if (options.optLoadTimeout) {
        chromiumOptions.loadTimeout = std::chrono::seconds(*options.optLoadTimeout);
    }
    if (options.optBrowserTimeout) {
        chromiumOptions.timeout = std::chrono::seconds(*options.optBrowserTimeout);
    }
    chromiumOptions.strTimeoutSetting = "--browser-timeout";
    return chromiumOptions;
}

void BrowserOptionParser::AddLimits() {
    AddLimitOptions(m_app, m_limits);
}

void BrowserOptionParser::Finish(BrowserOptions& options) const {
    if (m_pRoot->count() > 0 && m_strRoot.empty()) {
        throw UsageError("--root: the folder name is empty");
    }
    if (IsChromium()) {
        options.browser = BrowserKind::Chromium;
        if (m_pLoadTimeout->count() > 0) {
            options.optLoadTimeout =
                WholeNumber("--load-timeout", m_strLoadTimeout, 1, kMostLoadSeconds);
        }
        if (m_pBrowserTimeout->count() > 0) {
            options.optBrowserTimeout =
                WholeNumber("--browser-timeout", m_strBrowserTimeout, 1, kMostLoadSeconds);
        }
    } else {
        options.browser = BrowserKind::Embedded;
        if (m_pChromium->count() > 0) {
            throw UsageError("--chromium: only with --browser chromium");
        }
        if (m_pLoadTimeout->count() > 0) {
            throw UsageError("--load-timeout: only with --browser chromium");
        }
        if (m_pBrowserTimeout->count() > 0) {
            throw UsageError("--browser-timeout: only with --browser chromium");
        }
    }
    options.strChromium = m_strChromium;
    options.pathRoot = m_strRoot;
    options.limits = m_limits;
}

} // namespace NavmarkCli
