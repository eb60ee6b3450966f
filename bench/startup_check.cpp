#include "bench/startup_check.h"

#include "bench/call_trace.h"
#include "bench/floor_walk.h"
#include "bench/page_generator.h"
#include "browser/accounting.h"
#include "browser/operation.h"
#include "engine/navmark_cpp.h"
#include "navmark_platform/bstr_account.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace NavmarkBench {

namespace {

std::int64_t g_nItemsAdded = 0;
std::int64_t g_nSteps = 0;

void CountItem(int /*nItem*/, int /*nUserData*/) {
    ++g_nItemsAdded;
}
void CountStep(int /*nCurrent*/, int /*nMax*/, int /*nUserData*/) {
    ++g_nSteps;
}

bool CheckOne(std::ostream& err, std::int64_t nItems, bool bBrowser) {
    GeneratedPage page = GeneratePage(nItems);
    const char* pszWhat = bBrowser ? "with a browser" : "without a browser";
    const int nMaxItems = static_cast<int>(page.nSteps);
    bool bOk = true;

    const CallTrace scan = TraceOf(page, [&] {
        const auto pBrowser = bBrowser ? page.page.Browser() : ComPtr<IUnknown>();
        const auto pDocument = page.page.Document();
        NavmarkCpp engine;
        engine.AddItemCallbackFn(CountItem, 0);
        engine.AddProgressStepCallbackFn(CountStep, 0);
        g_nItemsAdded = 0;
        g_nSteps = 0;
        engine.ScanIEDocument(pBrowser.Get(), pDocument.Get(), nMaxItems);
    });
    std::int64_t nFloorSteps = 0;
    const CallTrace floor = TraceOf(page, [&] {
        const auto pBrowser = bBrowser ? page.page.Browser() : ComPtr<IUnknown>();
        const auto pDocument = page.page.Document();
        nFloorSteps = FloorWalk(pBrowser.Get(), pDocument.Get(), nMaxItems);
    });

    if (g_nItemsAdded != page.nItems || g_nSteps != page.nSteps || nFloorSteps != page.nSteps) {
        err << "page of " << nItems << " items " << pszWhat << ": the generator counts "
            << page.nItems << " records and " << page.nSteps << " steps, the scan made "
            << g_nItemsAdded << " and " << g_nSteps << ", the floor walk took " << nFloorSteps
            << " steps\n";
        bOk = false;
    }
    if (scan.nCalls != floor.nCalls || scan.nStatusTexts != floor.nStatusTexts ||
        scan.nWrittenValues != floor.nWrittenValues) {
        err << "page of " << nItems << " items " << pszWhat << ": the scan made " << scan.nCalls
            << " browser calls (" << scan.nStatusTexts << " status texts, " << scan.nWrittenValues
            << " values written), the floor walk " << floor.nCalls << " (" << floor.nStatusTexts
            << ", " << floor.nWrittenValues << ")\n";
        bOk = false;
    }
    const std::string strDifference = FirstDifference(scan.vecCalls, floor.vecCalls);
    if (!strDifference.empty()) {
        err << "page of " << nItems << " items " << pszWhat
            << ", the floor walk against the scan: " << strDifference << "\n";
        bOk = false;
    }
    if (bBrowser && scan.nStatusTexts == 0) {
        err << "page of " << nItems << " items: no status text was written\n";
        bOk = false;
    }
    return bOk;
}

} // namespace

bool CheckFloorMatchesScan(std::ostream& err) {
    const std::size_t nLiveStrings = NavmarkPlatform::GetBstrAccount().nLive;
    bool bOk = true;
    // Whole blocks and filler links, and a page too small for one block.
    for (const std::int64_t nItems : {std::int64_t{1000}, std::int64_t{40}}) {
        for (const bool bBrowser : {false, true}) {
            bOk = CheckOne(err, nItems, bBrowser) && bOk;
        }
    }
    if (NavmarkBrowser::LiveObjectCount() != 0) {
        err << NavmarkBrowser::LiveObjectCount() << " browser objects are still alive\n";
        bOk = false;
    }
    if (NavmarkPlatform::GetBstrAccount().nLive != nLiveStrings ||
        NavmarkPlatform::GetBstrAccount().nBadFrees != 0) {
        err << "browser strings leaked or freed badly\n";
        bOk = false;
    }
    return bOk;
}

} // namespace NavmarkBench
