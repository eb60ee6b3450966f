/*
 * Runs one scan in Chromium from start to result. ScanInChromium starts the browser and opens the
 * page under a loading line, scans the page's objects under a progress bar, then copies the
 * browser's records into the site and report. The records are read only after the scan and a check
 * that the browser is still connected. A termination signal is acted on at the end, once the
 * browser object is gone, whether the scan succeeded or threw a ChromiumError.
 */
#include "cli/chromium_scan.h"

#include "browser/chromium/chromium_browser.h"
#include "browser/chromium/chromium_error.h"
#include "browser/chromium/file_address.h"
#include "browser/chromium/termination_signals.h"
#include "browser/common/progress_steps.h"
#include "browser/text/utf_text.h"
#include "cli/loading_progress.h"
#include "cli/progress_bar.h"

#include <csignal>
#include <optional>

using NavmarkEngine::ComPtr;

namespace NavmarkCli {

namespace {

// Ends the process by the signal that interrupted the scan, as if it had not been caught.
void EndIfInterrupted() {
    // The default action has to be back before raise, or the installed handler would catch the
    // signal again. Ending this way lets the parent see the real cause: a shell reports 130 for
    // SIGINT, which is 128 + 2.
    if (const int nSignal = NavmarkChromium::TerminationSignal(); nSignal != 0) {
        std::signal(nSignal, SIG_DFL);
        std::raise(nSignal);
    }
}

NavmarkBrowser::LoadedDocument Document(int nIndex, const NavmarkChromium::DocumentRecord& record) {
    NavmarkBrowser::LoadedDocument document;
    using Content = NavmarkBrowser::LoadedDocument::Content;
    document.nDocIndex = nIndex;
    document.nParentDoc = record.nParent;
    document.strAddress = record.strAddress;
    document.strEncoding = record.strCharacterSet;
    // The order of the tests matters: a record without an address must not reach FilePathOf, and
    // "about:blank" names a page without a file.
    if (record.strAddress.empty()) {
        document.strAddress = "(not readable)";
        document.content = Content::MissingFile;
    } else if (record.strAddress.rfind("about:", 0) == 0) {
        document.content = Content::Blank;
    } else {
        document.pathFile = NavmarkChromium::FilePathOf(record.strAddress).value_or("");
    }
    return document;
}

} // namespace

ChromiumScan ScanInChromium(const ScanOptions& options, std::ostream& err, bool bErrTerminal) {
    // Installed before the browser starts, so that an interrupt during the start is caught as
    // well.
    NavmarkChromium::InstallTerminationHandlers();
    ChromiumScan scan;
    try {
        NavmarkChromium::ChromiumOptions chromiumOptions;
        chromiumOptions.strExecutable = options.strChromium;
        if (options.optLoadTimeout) {
            chromiumOptions.loadTimeout = std::chrono::seconds(*options.optLoadTimeout);
        }
        // Declared outside the block below so that the browser outlives the loading line, yet
        // inside the try, so that it is destroyed before either call of EndIfInterrupted.
        std::optional<NavmarkChromium::ChromiumBrowser> optBrowser;
        {
            // The block ends the loading line before the progress bar draws on the same stream; if
            // starting or opening throws, the destructor clears the line too.
            LoadingProgress loading(err, bErrTerminal);
            loading.Phase("starting Chromium");
            optBrowser.emplace(chromiumOptions);
            loading.Phase(options.pathPage.string() + " in Chromium");
            optBrowser->Open(options.pathPage.string(), options.pathRoot);
        }
        NavmarkChromium::ChromiumBrowser& browser = *optBrowser;
        {
            const ComPtr<IUnknown> pBrowser = browser.Browser();
            const ComPtr<IUnknown> pDocument = browser.Document();
            const int nMaxItems =
                options.optMaxItems.value_or(NavmarkBrowser::CountProgressSteps(pDocument.Get()));
            ProgressBar bar(err, bErrTerminal);
            scan.report = ScanObjects(pBrowser.Get(), pDocument.Get(), nMaxItems,
                                      [&bar](int nCurrent, int nMax) { bar.Step(nCurrent, nMax); });
        }
        // A browser lost midway may leave the report incomplete, so it is turned into an error
        // instead of a result.
        if (!browser.IsConnected()) {
            throw NavmarkChromium::ChromiumError("the browser ended during the scan");
        }

        const auto& vecDocuments = browser.Documents();
        for (std::size_t i = 0; i < vecDocuments.size(); ++i) {
            scan.site.vecDocuments.push_back(Document(static_cast<int>(i), vecDocuments[i]));
        }
        for (const auto& refused : browser.RefusedFrames()) {
            scan.site.vecRefusedFrames.push_back(
                {refused.nParent, refused.strAddress, refused.strReason});
        }
        for (const std::string& strFailure : browser.Failures()) {
            err << "navmark-scan: warning: " << strFailure << "\n";
            scan.site.vecWarnings.push_back(strFailure);
        }
        scan.site.pathRoot = browser.Root().value_or("");
        for (const WideString& strStatus : browser.StatusTexts()) {
            scan.report.vecStatusTexts.push_back(NavmarkText::Utf8FromWide(strStatus));
        }
        // Labels and status texts are appended to the report that ScanObjects returned; done
        // before that assignment, they would be overwritten.
        for (const auto& written : browser.WrittenValues()) {
            scan.report.vecLabels.push_back({written.nDocument, written.nForm, written.nElement,
                                             NavmarkText::Utf8FromWide(written.strValue)});
        }
    } catch (const NavmarkChromium::ChromiumError&) {
        // An interrupt can surface as a ChromiumError, so the signal is checked first; only
        // without one does the error go on to the caller.
        EndIfInterrupted();
        throw;
    }
    EndIfInterrupted();
    return scan;
}

} // namespace NavmarkCli
