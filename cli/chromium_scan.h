// navmark-scan --browser chromium: the page is shown in a real, headless Chromium and scanned
// through its objects; the result takes the same shape as a scan of the embedded browser.
#pragma once

#include "browser/html/site_loader.h"
#include "cli/marks_file.h"
#include "cli/page_scan.h"
#include "cli/scan_options.h"

#include <optional>
#include <ostream>

namespace NavmarkCli {

struct ChromiumScan {
    // The documents read, the frames refused and the browser's failures (as warnings), in the
    // shape of a loaded site; its page is empty.
    NavmarkBrowser::LoadedSite site;
    ScanReport report;
    std::optional<MarksReport> optMarks; // --marks
};

// Starts the browser, opens the page, scans it (and, with --marks, writes the picture of its
// items) and ends the browser. Throws ChromiumError or WriteError.
// An interrupt (SIGINT, SIGTERM, SIGHUP) ends the browser at once; once it is cleaned up the
// process ends by the same signal.
ChromiumScan ScanInChromium(const ScanOptions& options, std::ostream& err, bool bErrTerminal);

} // namespace NavmarkCli
