#include "programs/scan/scan_options.h"

#include "programs/common/item_set_option.h"
#include "programs/common/limit_options.h"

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

constexpr const char* kFooter =
    "Exit status: 0 when the page was scanned, 1 for a page or folder that cannot be read or "
    "written, 2 for a command line that cannot be used.";

// A plain decimal number from nLeast to nMost: digits only, no sign, blank or base prefix.
int WholeNumber(const char* pszOption, const std::string& strValue, int nLeast, int nMost) {
    if (strValue.empty() || strValue.find_first_not_of("0123456789") != std::string::npos) {
        throw UsageError(std::string(pszOption) + ": \"" + strValue +
                         "\" is not a whole number of " + std::to_string(nLeast) + " or more");
    }
    long long nValue = 0;
    for (const char ch : strValue) {
        nValue = nValue * 10 + (ch - '0');
        if (nValue > nMost) {
            throw UsageError(std::string(pszOption) + ": \"" + strValue + "\" is larger than " +
                             std::to_string(nMost));
        }
    }
    if (nValue < nLeast) {
        throw UsageError(std::string(pszOption) + ": \"" + strValue +
                         "\" is not a whole number of " + std::to_string(nLeast) + " or more");
    }
    return static_cast<int>(nValue);
}

// A day: long enough for any page, and far from overflowing the milliseconds of a wait.
constexpr int kMostLoadSeconds = 86400;

// The words of the command line that name no option and no page, as one message.
std::string NotExpected(const std::vector<std::string>& vecExtras) {
    std::string strMessage = vecExtras.size() == 1 ? "The following argument was not expected:"
                                                   : "The following arguments were not expected:";
    for (const std::string& strExtra : vecExtras) {
        strMessage += " " + strExtra;
    }
    return strMessage;
}

bool IsWebAddress(const std::string& strPage) {
    std::string strStart = strPage.substr(0, 8);
    for (char& ch : strStart) {
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    return strStart.starts_with("http://") || strStart.starts_with("https://");
}

} // namespace

ParsedCommand ParseScanOptions(int argc, const char* const* argv) {
    CLI::App app(kDescription, "navmark-scan");
    app.footer(kFooter);
    app.get_formatter()->column_width(24);

    std::string strPage;
    std::string strRoot;
    std::string strWriteDir;
    std::string strMaxItems;
    bool bJson = false;
    bool bTsv = false;
    ParsedCommand command;
    ScanOptions options;

    std::string strBrowser = "embedded";
    std::string strChromium;
    std::string strLoadTimeout;
    std::string strMarks;

    app.add_option("PAGE", strPage,
                   "the HTML page to scan (with --browser chromium also an http: or https: "
                   "address)")
        ->required();
    // Words that are no option are reported here, before a missing page, so that they are
    // named.
    app.allow_extras();
    CLI::Option* pJson = app.add_flag("--json", bJson,
                                      "print one JSON document: items, documents, refused "
                                      "frames, status texts, labels written");
    CLI::Option* pTsv = app.add_flag("--tsv", bTsv, "print the items as tab-separated values");
    pJson->excludes(pTsv);
    pTsv->excludes(pJson);
    CLI::Option* pMaxItems =
        app.add_option("--max-items", strMaxItems,
                       "the item total of the progress percentage, a whole number (default: the "
                       "progress steps the scan will take, so that it ends at 100 %)")
            ->type_name("N");
    app.add_flag("--status", options.bStatus,
                 "print the status texts that the browser's status bar shows");
    app.add_option("--write", strWriteDir,
                   "save each scanned document as HTML, with the labels in its text boxes, "
                   "under DIR (never over an input file)")
        ->type_name("DIR");
    app.add_option("--root", strRoot,
                   "the folder that frames may read from (default: the page's own folder)")
        ->type_name("DIR");
    app.add_option("--browser", strBrowser,
                   "the browser that shows the page: embedded (the HTML loader, the default) "
                   "or chromium (a real, headless Chromium)")
        ->check(CLI::IsMember({"embedded", "chromium"}))
        ->type_name("NAME");
    app.add_option("--chromium", strChromium,
                   "with --browser chromium: the browser's program, a name on PATH or a path "
                   "(default: chromium, then chromium-browser)")
        ->type_name("PROGRAM");
    app.add_option("--load-timeout", strLoadTimeout,
                   "with --browser chromium: the seconds to wait for the page and its frames to "
                   "load (default: 30); a page still loading then is scanned as it stands, "
                   "with a warning")
        ->type_name("SECONDS");
    app.add_option("--marks", strMarks,
                   "with --browser chromium: save a PNG picture of the whole page with every "
                   "item's number drawn at its place to FILE; --json lists the items without "
                   "a box")
        ->type_name("FILE");
    AddItemSetOption(app, options.itemSet);
    app.add_flag("--show-passwords", options.bShowPasswords,
                 "with --json: give the values of password boxes too (left out otherwise)");
    AddLimitOptions(app, options.limits);
    app.set_version_flag("--version", std::string("navmark-scan ") + NAVMARK_VERSION);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        command.strOutput = app.help();
        return command;
    } catch (const CLI::CallForVersion& version) {
        command.strOutput = std::string(version.what()) + "\n";
        return command;
    } catch (const CLI::RequiredError& error) {
        if (!app.remaining().empty()) {
            throw UsageError(NotExpected(app.remaining()));
        }
        throw UsageError(error.what());
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }

    if (!app.remaining().empty()) {
        throw UsageError(NotExpected(app.remaining()));
    }
    if (strPage.empty()) {
        throw UsageError("PAGE is empty");
    }
    if (pMaxItems->count() > 0) {
        options.optMaxItems = WholeNumber("--max-items", strMaxItems, 0, INT_MAX);
    }
    if (app.count("--root") > 0 && strRoot.empty()) {
        throw UsageError("--root: the folder name is empty");
    }
    if (app.count("--write") > 0 && strWriteDir.empty()) {
        throw UsageError("--write: the folder name is empty");
    }
    if (app.count("--marks") > 0 && strMarks.empty()) {
        throw UsageError("--marks: the file name is empty");
    }
    if (strBrowser == "chromium") {
        options.browser = BrowserKind::Chromium;
        if (app.count("--write") > 0) {
            throw UsageError("--write: only with the embedded browser");
        }
        if (app.count("--load-timeout") > 0) {
            options.optLoadTimeout =
                WholeNumber("--load-timeout", strLoadTimeout, 1, kMostLoadSeconds);
        }
    } else if (app.count("--chromium") > 0) {
        throw UsageError("--chromium: only with --browser chromium");
    } else if (app.count("--load-timeout") > 0) {
        throw UsageError("--load-timeout: only with --browser chromium");
    } else if (app.count("--marks") > 0) {
        throw UsageError("--marks: only with --browser chromium");
    } else if (IsWebAddress(strPage)) {
        throw UsageError("PAGE: the embedded browser reads files; an http: or https: address "
                         "needs --browser chromium");
    }
    options.strChromium = strChromium;
    options.pathPage = strPage;
    options.pathRoot = strRoot;
    options.pathWriteDir = strWriteDir;
    options.pathMarks = strMarks;
    options.format = bJson ? OutputFormat::Json : bTsv ? OutputFormat::Tsv : OutputFormat::Table;
    command.optOptions = std::move(options);
    return command;
}

} // namespace NavmarkCli
