#include "programs/common/browser_options.h"

#include "programs/common/limit_options.h"
#include "programs/common/usage_error.h"

#include <CLI/CLI.hpp>
#include <chrono>

namespace NavmarkCli {

BrowserOptionParser::BrowserOptionParser(CLI::App& app, const NamedOptions& named,
                                         const BrowserOptionHelp& help)
    : m_app(app), m_named(named) {
    if (named.Names("--root")) {
        m_pRoot = app.add_option("--root", m_strRoot, help.strRoot)->type_name("DIR");
    }
    if (named.Names("--browser")) {
        app.add_option("--browser", m_strBrowser,
                       "the browser that shows the page: embedded (the HTML loader, the "
                       "default) or chromium (a real, headless Chromium)")
            ->check(CLI::IsMember({"embedded", "chromium"}))
            ->type_name("NAME");
    }
    if (named.Names("--chromium")) {
        m_pChromium =
            app.add_option("--chromium", m_strChromium, help.strChromium)->type_name("PROGRAM");
    }
    if (named.Names("--load-timeout")) {
        m_pLoadTimeout = app.add_option("--load-timeout", m_strLoadTimeout, help.strLoadTimeout)
                             ->type_name("SECONDS");
    }
    if (named.Names("--browser-timeout")) {
        m_pBrowserTimeout =
            app.add_option("--browser-timeout", m_strBrowserTimeout, help.strBrowserTimeout)
                ->type_name("SECONDS");
    }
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
    AddLimitOptions(m_app, m_named, m_limits);
}

void BrowserOptionParser::Finish(BrowserOptions& options) const {
    if (IsGiven(m_pRoot) && m_strRoot.empty()) {
        throw UsageError("--root: the folder name is empty");
    }
    if (IsChromium()) {
        options.browser = BrowserKind::Chromium;
        if (IsGiven(m_pLoadTimeout)) {
            options.optLoadTimeout =
                WholeNumber("--load-timeout", m_strLoadTimeout, 1, kMostLoadSeconds);
        }
        if (IsGiven(m_pBrowserTimeout)) {
            options.optBrowserTimeout =
                WholeNumber("--browser-timeout", m_strBrowserTimeout, 1, kMostLoadSeconds);
        }
    } else {
        options.browser = BrowserKind::Embedded;
        if (IsGiven(m_pChromium)) {
            throw UsageError("--chromium: only with --browser chromium");
        }
        if (IsGiven(m_pLoadTimeout)) {
            throw UsageError("--load-timeout: only with --browser chromium");
        }
        if (IsGiven(m_pBrowserTimeout)) {
            throw UsageError("--browser-timeout: only with --browser chromium");
        }
    }
    options.strChromium = m_strChromium;
    options.pathRoot = m_strRoot;
    options.limits = m_limits;
}

} // namespace NavmarkCli
