// The pages the fault sweep runs over: together they hold every element kind, forms with every
// field kind, and nested, refused and non-window frames.
#pragma once

#include "browser/memory/page.h"

#include <string>
#include <vector>

namespace NavmarkReliability {

struct ReferencePage {
    std::string strName;
    void (*pfnBuild)(NavmarkBrowser::Page& page);
    int nMaxItems;     // the item total the scan is given
    bool bWithBrowser; // whether the scan is given the browser object
};

const std::vector<ReferencePage>& ReferencePages();

// A fresh copy of the page (scans write labels into its fields, so each scan gets its own).
NavmarkBrowser::Page BuildPage(const ReferencePage& reference);

} // namespace NavmarkReliability
