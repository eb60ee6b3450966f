/*
 * Runs one scan in a real Chromium and gathers the report, the marks and the browser's records in
 * a ScanResult. The steps have a fixed order: start the browser, open the page, scan its items,
 * test the connection, draw the marks, add the records. An interrupt is looked up after the
 * browser object is gone, following a browser error as well as a success.
 */
#include "programs/scan/chromium_scan.h"

#include "browser/chromium/chromium_browser.h"
#include "browser/chromium/chromium_error.h"
#include "browser/chromium/termination_signals.h"
#include "browser/common/progress_steps.h"
#include "programs/common/browser_site.h"
#include "programs/common/item_reader.h"
#include "programs/common/loading_progress.h"
#include "programs/common/marks_file.h"
#include "programs/common/page_scan.h"
#include "programs/common/progress_bar.h"

#include <csignal>
#include <optional>

namespace NavmarkCli {

namespace {

// Ends the process by the signal that interrupted the scan, as if it had not been caught.
void EndIfInterrupted() {
    if (const int nSignal = NavmarkChromium::TerminationSignal(); nSignal != 0) {
        // The default action must be back before the raise; a handler still in place would catch
        // the signal again and the process would carry on.
        std::signal(nSignal, SIG_DFL);
        std::raise(nSignal);
    }
}

} // namespace

ScanResult ScanInChromium(const ScanOptions& options, std::ostream& err, bool bErrTerminal) {
    NavmarkChromium::InstallTerminationHandlers();
    ScanResult scan;
    try {
        const NavmarkChromium::ChromiumOptions chromiumOptions = ChromiumOptionsOf(options);
        // Lives inside the try, so that its destructor has run before EndIfInterrupted is called:
        // ending by a signal runs no destructors.
        std::optional<NavmarkChromium::ChromiumBrowser> optBrowser;
        {
            LoadingProgress loading(err, bErrTerminal);
            loading.Phase("starting Chromium");
            optBrowser.emplace(chromiumOptions);
            loading.Phase(options.pathPage.string() + " in Chromium");
            optBrowser->Open(options.pathPage.string(), options.pathRoot);
        }
        NavmarkChromium::ChromiumBrowser& browser = *optBrowser;
        {
            const auto pBrowser = browser.Browser();
            const auto pDocument = browser.Document();
            const int nMaxItems =
                options.optMaxItems.value_or(NavmarkBrowser::CountProgressSteps(pDocument.Get()));
            ProgressBar bar(err, bErrTerminal);
            scan.report = ScanItems(
                pBrowser.Get(), pDocument.Get(), nMaxItems, options.itemSet,
                [&bar](int nCurrent, int nMax) { bar.Step(nCurrent, nMax); }, 0,
                options.format != OutputFormat::Table);
        }
        // The report counts only when the connection outlived the scan; otherwise the reason for
        // the loss becomes the error.
        if (!browser.IsConnected()) {
            throw NavmarkChromium::ChromiumError(browser.WhyDisconnected());
        }
        if (!options.pathMarks.empty()) {
            LoadingProgress loading(err, bErrTerminal);
            loading.Phase("drawing the marks");
            scan.optMarks = WriteMarks(browser, scan.report.vecItems, options.pathMarks);
        }

        AddBrowserRecords(browser, scan);
        for (const std::string& strFailure : scan.vecWarnings) {
            err << "navmark-scan: warning: " << strFailure << "\n";
        }
    } catch (const NavmarkChromium::ChromiumError&) {
        EndIfInterrupted();
        throw;
    }
    EndIfInterrupted();
    return scan;
}

} // namespace NavmarkCli
