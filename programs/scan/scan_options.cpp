/*
 * Declares the options with CLI11, parses the line and produces ScanOptions to scan with, a text
 * to print, or a UsageError. The library judges syntax, the required page and options that exclude
 * each other. The code after the parse judges empty names, the number's range and combinations
 * that depend on the browser. The library's parse errors are turned into UsageError here, so
 * callers need not know CLI11.
 */
#include "programs/scan/scan_options.h"

#include "programs/common/item_set_option.h"
#include "programs/common/named_options.h"
#include "programs/common/page_address.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <string>
#include <vector>

namespace NavmarkCli {

namespace {

constexpr const char* kDescription =
    "Scans an HTML page and, depth first, the documents of its frames as the browser shows "
    "them, and prints every item found: links, form fields, embeds and applets, each with its "
    "kind, document, main index, sub index and text. Empty text boxes receive labels "
    "(str_a, str_b, ...). Frames may read only from the root folder; a frame that leaves it "
    "is treated as another domain and not read. Pages are kept within limits like a browser's "
    "(the --max-... options); each limit reached gives a warning.";

// The numbers repeat the ExitStatus values of navmark_scan.h and have to change with them.
constexpr const char* kFooter =
    "Exit status: 0 when the page was scanned, 1 for a page or folder that cannot be read or "
    "written (or out of memory), 2 for a command line that cannot be used, 3 when the page was "
    "scanned but a document was not loaded or parsed whole (not parsed in time, a file too "
    "large or unreadable, frames left out by a limit, a page still loading at --load-timeout): "
    "the output is written, a warning names each such document and --json marks it "
    "\"complete\": false.";

// The words of the command line that name no option and no page, as one message.
std::string NotExpected(const std::vector<std::string>& vecExtras) {
    std::string strMessage = vecExtras.size() == 1 ? "The following argument was not expected:"
                                                   : "The following arguments were not expected:";
    for (const std::string& strExtra : vecExtras) {
        strMessage += " " + strExtra;
    }
    return strMessage;
}

} // namespace

// Works in three stages: declare options bound to local variables, parse, then check and copy the
// values into options. A filled optOptions tells the caller to scan; the help and version exits
// leave it empty and fill strOutput.
ParsedCommand ParseScanOptions(int argc, const char* const* argv) {
    CLI::App app(kDescription, "navmark-scan");
    app.footer(kFooter);
    app.get_formatter()->column_width(24);

    std::string strPage;
    std::string strWriteDir;
    // Kept as text so that WholeNumber judges it after the parse; the library's own conversion to
    // int would let a minus sign through.
    std::string strMaxItems;
    bool bJson = false;
    bool bTsv = false;
    ParsedCommand command;
    // Some flags are bound straight to its members, so it must stay where it is until the parse is
    // over.
    ScanOptions options;

    std::string strMarks;

    // Only the options that the command line names are declared (NamedOptions).
    const NamedOptions named(argc, argv);
    app.add_option("PAGE", strPage,
                   "the HTML page to scan (with --browser chromium also an http: or https: "
                   "address)")
        ->required();
    // Words that are no option are reported here, before a missing page, so that they are
    // named.
    app.allow_extras();
    // Stays null when the line does not name the option, as do the other option pointers below;
    // code that uses them must allow for that.
    CLI::Option* pJson = nullptr;
    if (named.Names("--json")) {
        pJson = app.add_flag("--json", bJson,
                             "print one JSON document: items, documents, refused frames, status "
                             "texts, labels written");
    }
    CLI::Option* pTsv = nullptr;
    if (named.Names("--tsv")) {
        pTsv = app.add_flag("--tsv", bTsv, "print the items as tab-separated values");
    }
    // The exclusion links two declared options. When just one was named there is no second object
    // to link, and no conflict either.
    if (pJson != nullptr && pTsv != nullptr) {
        pJson->excludes(pTsv);
        pTsv->excludes(pJson);
    }
    CLI::Option* pMaxItems = nullptr;
    if (named.Names("--max-items")) {
        pMaxItems =
            app.add_option("--max-items", strMaxItems,
                           "the item total of the progress percentage, a whole number (default: "
                           "the progress steps the scan will take, so that it ends at 100 %)")
                ->type_name("N");
    }
    if (named.Names("--status")) {
        app.add_flag("--status", options.bStatus,
                     "print the status texts that the browser's status bar shows");
    }
    CLI::Option* pWrite = nullptr;
    if (named.Names("--write")) {
        pWrite = app.add_option("--write", strWriteDir,
                                "save each scanned document as HTML, with the labels in its text "
                                "boxes, under DIR (never over an input file)")
                     ->type_name("DIR");
    }
    // Used in three steps around the parse: this declaration, AddLimits before it and Finish after
    // it.
    BrowserOptionParser browserOptions(
        app, named,
        {"the folder that frames may read from (default: the page's own folder)",
         "with --browser chromium: the browser's program, a name on PATH or a path "
         "(default: chromium, then chromium-browser)",
         "with --browser chromium: the seconds to wait for the page and its frames to "
         "load (default: 30); a page still loading then is scanned as it stands, "
         "with a warning",
         "with --browser chromium: the seconds to wait for the browser to start and "
         "for each of its answers (default: 30); a page that does not answer in them "
         "(a script that runs without end) ends the scan with an error"});
    CLI::Option* pMarks = nullptr;
    if (named.Names("--marks")) {
        pMarks = app.add_option("--marks", strMarks,
                                "with --browser chromium: save a PNG picture of the whole page "
                                "with every item's number drawn at its place to FILE; --json "
                                "lists the items without a box")
                     ->type_name("FILE");
    }
    AddItemSetOption(app, named, options.itemSet);
    if (named.Names("--show-passwords")) {
        app.add_flag("--show-passwords", options.bShowPasswords,
                     "with --json: give the values of password boxes too (left out otherwise)");
    }
    browserOptions.AddLimits();
    if (named.Names("--version")) {
        app.set_version_flag("--version", std::string("navmark-scan ") + NAVMARK_VERSION);
    }
    // Each option is asked through its own object: the library's look-up by name cannot report
    // running out of memory (it ends the process).

    try {
        // Help and version arrive as exceptions too. They and RequiredError derive from
        // ParseError, so the general handler has to come last or it would turn them into plain
        // usage errors.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        command.strOutput = app.help();
        return command;
    } catch (const CLI::CallForVersion& version) {
        command.strOutput = std::string(version.what()) + "\n";
        return command;
    } catch (const CLI::RequiredError& error) {
        // A mistyped option can be the real reason for a missing page: "navmark-scan --jsn" is
        // answered with --jsn as not expected, not with a demand for PAGE.
        if (!app.remaining().empty()) {
            throw UsageError(NotExpected(app.remaining()));
        }
        throw UsageError(error.what());
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }

    // With a page present, leftover words raise nothing, because extras are allowed, so they are
    // refused here.
    if (!app.remaining().empty()) {
        throw UsageError(NotExpected(app.remaining()));
    }
    // An empty argument, as from an unset shell variable in quotes, satisfies the library's
    // required check.
    if (strPage.empty()) {
        throw UsageError("PAGE is empty");
    }
    if (IsGiven(pMaxItems)) {
        // Zero is accepted, and the upper bound keeps the value within the int that holds it.
        options.optMaxItems = WholeNumber("--max-items", strMaxItems, 0, INT_MAX);
    }
    // Hands the browser's part of the line to options, so it has to come before options.browser is
    // tested below.
    browserOptions.Finish(options);
    // An empty path in ScanOptions means that nothing is to be written, so without this check the
    // option would be ignored in silence. The same holds for --marks.
    if (IsGiven(pWrite) && strWriteDir.empty()) {
        throw UsageError("--write: the folder name is empty");
    }
    if (IsGiven(pMarks) && strMarks.empty()) {
        throw UsageError("--marks: the file name is empty");
    }
    // Each browser refuses what only the other can do: Chromium takes no --write, the embedded
    // browser no --marks and no web address.
    if (options.browser == BrowserKind::Chromium) {
        if (IsGiven(pWrite)) {
            throw UsageError("--write: only with the embedded browser");
        }
    } else if (IsGiven(pMarks)) {
        throw UsageError("--marks: only with --browser chromium");
    } else if (IsWebAddress(strPage)) {
        throw UsageError("PAGE: the embedded browser reads files; an http: or https: address "
                         "needs --browser chromium");
    }
    options.pathPage = strPage;
    options.pathWriteDir = strWriteDir;
    options.pathMarks = strMarks;
    // The two flags exclude each other, so testing JSON first gives it no precedence.
    options.format = bJson ? OutputFormat::Json : bTsv ? OutputFormat::Tsv : OutputFormat::Table;
    command.optOptions = std::move(options);
    return command;
}

} // namespace NavmarkCli
