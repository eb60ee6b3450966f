// The options that navmark-scan and navmark-shell both take: the browser that shows the page,
// the Chromium program and how long to wait for a page to load, the root folder and the
// loader's limits. Each program declares them with one BrowserOptionParser and adds its own.
#pragma once

#include "browser/chromium/chromium_browser.h"
#include "browser/html/load_limits.h"
#include "programs/common/named_options.h"

#include <filesystem>
#include <optional>
#include <string>

// The option parser's types, declared here so that only the files that declare options include
// its header: each file that includes it makes the parser's dozen global checks at start-up.
namespace CLI {
class App;
class Option;
} // namespace CLI

namespace NavmarkCli {

// Which browser shows the page: the embedded HTML loader, or a real, headless Chromium.
enum class BrowserKind { Embedded, Chromium };

// A day: long enough for any page, and far from overflowing the milliseconds of a wait.
constexpr int kMostLoadSeconds = 86400;

struct BrowserOptions {
    BrowserKind browser = BrowserKind::Embedded;
    std::string strChromium;              // --chromium: the browser's program; empty: found on PATH
    std::filesystem::path pathRoot;       // --root; empty: the page's own folder
    std::optional<int> optLoadTimeout;    // --load-timeout, in seconds; empty: the browser's own
    std::optional<int> optBrowserTimeout; // --browser-timeout, in seconds; empty: the default
    NavmarkBrowser::LoadLimits limits;
};

// The live browser's options as the command line gave them: its program and its waits, which
// --browser-timeout names when one runs out.
NavmarkChromium::ChromiumOptions ChromiumOptionsOf(const BrowserOptions& options);

// The help texts that say what an option means to the program.
struct BrowserOptionHelp {
    std::string strRoot;
    std::string strChromium;
    std::string strLoadTimeout;
    std::string strBrowserTimeout;
};

// Declares the shared options on a program's command line and, once it is parsed, checks and
// converts what was given. The parser must outlive the parse: the command line writes into it.
// Only the options that the command line names are declared (NamedOptions).
class BrowserOptionParser {
public:
    // Declares --root, --browser, --chromium, --load-timeout and --browser-timeout, in that
    // order, those that named names. named must outlive the parser.
    BrowserOptionParser(CLI::App& app, const NamedOptions& named, const BrowserOptionHelp& help);
    BrowserOptionParser(const BrowserOptionParser&) = delete;
    BrowserOptionParser& operator=(const BrowserOptionParser&) = delete;

    // Declares the loader's limits (--max-documents, ...); programs list them last.
    void AddLimits();

    // True when --browser chromium was given.
    bool IsChromium() const { return m_strBrowser == "chromium"; }

    // After the parse: writes the options into options, or throws UsageError for an empty
    // --root, --chromium, --load-timeout or --browser-timeout without --browser chromium, or a
    // timeout that is no whole number of seconds from 1 to kMostLoadSeconds.
    void Finish(BrowserOptions& options) const;

private:
    CLI::App& m_app;
    const NamedOptions& m_named;
    // Each option is asked through its own object: the option library's look-up by name
    // cannot report running out of memory (it ends the process). Null when not declared.
    CLI::Option* m_pRoot = nullptr;
    CLI::Option* m_pChromium = nullptr;
    CLI::Option* m_pLoadTimeout = nullptr;
    CLI::Option* m_pBrowserTimeout = nullptr;
    std::string m_strRoot;
    std::string m_strBrowser = "embedded";
    std::string m_strChromium;
    std::string m_strLoadTimeout;
    std::string m_strBrowserTimeout;
    NavmarkBrowser::LoadLimits m_limits;
};

} // namespace NavmarkCli
