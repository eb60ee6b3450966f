// What a scan in the Chromium-backed browser read, in the shape of a site the embedded loader
// loaded, so that both browsers' results print alike.
#pragma once

#include "browser/chromium/chromium_browser.h"
#include "browser/html/site_loader.h"
#include "cli/page_scan.h"

namespace NavmarkCli {

// The documents read, the frames refused and the browser's failures (as warnings) since the
// browser's last Document(); the site's page is empty.
NavmarkBrowser::LoadedSite SiteOfBrowser(const NavmarkChromium::ChromiumBrowser& browser);

// The status texts and the labels written since the browser's last Document(), into report.
void AddBrowserRecords(const NavmarkChromium::ChromiumBrowser& browser, ScanReport& report);

} // namespace NavmarkCli
