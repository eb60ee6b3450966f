// One facade scan of a loaded page, and what it found.
#pragma once

#include "browser/html/site_loader.h"
#include "facade/link_kind.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace NavmarkCli {

struct ScannedItem {
    int nIndex = 0;
    NavmarkIEHelper::LinkKind kind = NavmarkIEHelper::LinkKind::Link;
    int nDocIndex = 0;
    int nMainIndex = 0;
    int nSubIndex = 0;
    std::string strText; // UTF-8
};

// A label that the scan wrote into a text box.
struct WrittenLabel {
    int nDocIndex = -1;
    int nFormIndex = -1;    // the form's position in its document's forms
    int nElementIndex = -1; // the field's position in the form's all-collection
    std::string strLabel;
};

struct ScanReport {
    int nMaxItems = 0;
    int nProgressSteps = 0; // the steps the scan took
    std::vector<ScannedItem> vecItems;
    std::vector<std::string> vecStatusTexts;
    std::vector<WrittenLabel> vecLabels;
};

// Called with each progress step: the steps taken so far and the item total.
using ProgressObserver = std::function<void(int nCurrent, int nMax)>;

// Runs a facade scan of the document that pDocument shows, with pBrowser's status bar and
// nMaxItems as the item total; fills the items and the progress steps. Room for
// nExpectedItems items is made up front (a hint from the page's model; more still fit).
ScanReport ScanObjects(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems,
                       const ProgressObserver& fnProgress, std::size_t nExpectedItems = 0);

// Runs a facade scan of the page with its browser object and nMaxItems as the item total.
// Every item is read during its item-added event (the text is there only then). The labels
// written are located only with bLocateLabels (for output that shows them).
ScanReport ScanPage(const NavmarkBrowser::LoadedSite& site, int nMaxItems,
                    const ProgressObserver& fnProgress, bool bLocateLabels = true);

} // namespace NavmarkCli
