// navmark-scan --browser chromium: the page is shown in a real, headless Chromium and scanned
// through its objects; the result takes the same shape as a scan of the embedded browser.
#pragma once

#include "programs/common/scan_result.h"
#include "programs/scan/scan_options.h"

#include <ostream>

namespace NavmarkCli {

// Starts the browser, opens the page, scans it (and, with --marks, writes the picture of its
// items) and ends the browser. Throws ChromiumError or WriteError.
// An interrupt (SIGINT, SIGTERM, SIGHUP) ends the browser at once; once it is cleaned up the
// process ends by the same signal.
ScanResult ScanInChromium(const ScanOptions& options, std::ostream& err, bool bErrTerminal);

} // namespace NavmarkCli
