// One facade scan of a page's objects, and of a page the HTML loader built.
#pragma once

#include "browser/html/site_loader.h"
#include "com/item_rules.h"
#include "programs/common/scan_result.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace NavmarkCli {

// Called with each progress step: the steps taken so far and the item total.
using ProgressObserver = std::function<void(int nCurrent, int nMax)>;

// Runs a facade scan of the document that pDocument shows, with pBrowser's status bar and
// nMaxItems as the item total; fills the items and the progress steps. Room for
// nExpectedItems items is made up front (a hint from the page's model; more still fit).
ScanReport ScanObjects(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems,
                       const ProgressObserver& fnProgress, std::size_t nExpectedItems = 0);

// The documents, refused frames and warnings of the loaded site, as a result without its scan.
ScanResult ResultOf(const NavmarkBrowser::LoadedSite& site);

// Runs a scan of the page with its browser object and nMaxItems as the item total: the
// facade's (the classic item set; every item is read during its item-added event, the text is
// there only then) or the tools' own (the all item set, which writes nothing), then reads the
// items' states (only with bReadStates). The labels written are located only with
// bLocateLabels (for output that shows them).
ScanReport ScanPage(const NavmarkBrowser::LoadedSite& site, int nMaxItems,
                    const ProgressObserver& fnProgress, bool bLocateLabels = true,
                    NavmarkItems::ItemSet itemSet = NavmarkItems::ItemSet::Classic,
                    bool bReadStates = true);

} // namespace NavmarkCli
