/*
 * Drives a whole run from the argument list to the exit status. The options are parsed, one of two
 * browsers yields a ScanResult, and Finish turns it into text that is held back until the memory
 * check has passed. Failures travel up as exceptions, and RunNavmarkScan turns them into a message
 * and a status.
 */
#include "programs/scan/navmark_scan.h"

#include "programs/common/loading_progress.h"
#include "programs/common/out_of_memory_watch.h"
#include "programs/common/page_scan.h"
#include "programs/common/progress_bar.h"
#include "programs/common/report_output.h"
#include "programs/common/terminal_text.h"
#include "programs/scan/chromium_scan.h"
#include "programs/scan/document_writer.h"
#include "programs/scan/scan_options.h"

#include <new>
#include <string>

namespace NavmarkCli {

namespace {

constexpr const char* kProgram = "navmark-scan";

// Table leaves the switch instead of returning inside it, so that the function returns a text on
// every path.
std::string Format(const ScanResult& result, const ScanOptions& options) {
    switch (options.format) {
    case OutputFormat::Json:
        return FormatJson(result, options.bShowPasswords);
    case OutputFormat::Tsv:
        return FormatTsv(result, options.bStatus);
    case OutputFormat::Table:
        break;
    }
    return FormatTable(result, options.bStatus);
}

// The output, and whether every document was loaded whole (with a warning for each one that
// was not).
struct RunOutput {
    std::string strOutput;
    bool bComplete = true;
};

// The common end of both browsers' runs: warnings go to err at once, while the formatted result is
// handed back for the caller to print.
RunOutput Finish(const ScanResult& result, const ScanOptions& options, std::ostream& err) {
    for (const ScannedDocument& document : result.vecDocuments) {
        if (!document.strIncomplete.empty()) {
            err << kProgram << ": warning: " << EscapedText(IncompleteText(document), false)
                << "\n";
        }
    }
    return {Format(result, options), result.IsComplete()};
}

RunOutput Run(const ScanOptions& options, std::ostream& err, bool bErrTerminal) {
    if (options.browser == BrowserKind::Chromium) {
        return Finish(ScanInChromium(options, err, bErrTerminal), options, err);
    }
    NavmarkBrowser::LoadOptions loadOptions;
    loadOptions.pathRoot = options.pathRoot;
    loadOptions.limits = options.limits;
    // Called on the spot, so that the loading display is gone before the progress bar starts on
    // the same stream. The callbacks refer to that display, so loadOptions must not serve another
    // load afterwards.
    const NavmarkBrowser::LoadedSite site = [&] {
        LoadingProgress loading(err, bErrTerminal);
        loadOptions.fnWarning = [&loading](const std::string& strWarning) {
            loading.Print(std::string(kProgram) + ": warning: " + EscapedText(strWarning, false));
        };
        loadOptions.fnLoading = [&loading](const std::string& strWhat) { loading.Phase(strWhat); };
        return NavmarkBrowser::LoadSite(options.pathPage, loadOptions);
    }();

    const int nMaxItems = options.optMaxItems.value_or(site.ProgressSteps());
    ScanResult result = ResultOf(site);
    {
        ProgressBar bar(err, bErrTerminal);
        // Only the JSON output shows where the labels went; the table shows no states.
        result.report = ScanPage(
            site, nMaxItems, [&bar](int nCurrent, int nMax) { bar.Step(nCurrent, nMax); },
            options.format == OutputFormat::Json, options.itemSet,
            options.format != OutputFormat::Table);
    }

    if (!options.pathWriteDir.empty()) {
        // Has to follow ScanPage, because the scan puts the labels into the documents that are
        // saved here.
        result.vecWrittenFiles = WriteDocuments(site, options.pathWriteDir);
    }
    return Finish(result, options, err);
}

} // namespace

int RunNavmarkScan(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   bool bErrTerminal) {
    try {
        // Created before the parsing, so that it covers the whole run up to ThrowIfFailed.
        const OutOfMemoryWatch watch;
        const ParsedCommand command = ParseScanOptions(argc, argv);
        // No options means that help or version was asked for; its text is the whole output.
        if (!command.optOptions) {
            out << command.strOutput << std::flush;
            return kExitOk;
        }
        const RunOutput output = Run(*command.optOptions, err, bErrTerminal);
        // A run that something recovered from running out of memory may have lost part of the
        // page: it is no success.
        watch.ThrowIfFailed();
        out << output.strOutput << std::flush;
        // The flush above makes a failed write, such as one to a full disk, show in the stream's
        // state before the status is chosen.
        if (!out) {
            err << kProgram << ": error: cannot write the output\n";
            return kExitInputError;
        }
        return output.bComplete ? kExitOk : kExitIncomplete;
    } catch (const UsageError& error) {
        // UsageError and bad_alloc are std::exceptions as well, so their handlers must stay ahead
        // of the general one, which would give them its own message and status.
        err << kProgram << ": " << error.what() << " (see " << kProgram << " --help)\n";
        return kExitUsageError;
    } catch (const OverwriteError& error) {
        err << kProgram << ": " << error.what() << "\n";
        return kExitUsageError;
    } catch (const std::bad_alloc&) {
        err << kProgram << ": error: out of memory\n";
        return kExitInputError;
    } catch (const std::exception& error) {
        // A page that cannot be loaded, a file that cannot be written, the browser's failures.
        err << kProgram << ": error: " << EscapedText(error.what(), false) << "\n";
        return kExitInputError;
    }
}

} // namespace NavmarkCli
