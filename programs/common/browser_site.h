// What a scan in the Chromium-backed browser read, as the run's one result type, so that both
// browsers' results print alike.
#pragma once

#include "browser/chromium/chromium_browser.h"
#include "programs/common/scan_result.h"

namespace NavmarkCli {

// Adds to result what the browser recorded since its last Document(): the documents read, the
// frames refused, the browser's failures (as warnings), the root folder, and the status texts
// and labels written (into result.report). When the load timeout cut the page's load short,
// its top document (and each document of a frame named as not loaded) is not loaded whole. The
// items are the facade scan's, filled apart.
void AddBrowserRecords(const NavmarkChromium::ChromiumBrowser& browser, ScanResult& result);

} // namespace NavmarkCli
