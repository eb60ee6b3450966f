/*
 * Checks that the floor walk and the engine's scan do the same work in the browser. Each run
 * generates a page, traces a scan and then a floor walk on the in-memory browser, and repeats both
 * on a floor browser over the same page. The subscribers report through globals, so a scan's
 * results must be cleared before it and read before the next. A failed comparison writes a message
 * and the later ones still run, but wrong string services end the check at once.
 */
#include "bench/startup_check.h"

#include "bench/call_trace.h"
#include "bench/floor_browser.h"
#include "bench/floor_walk.h"
#include "bench/page_generator.h"
#include "bench/plain_strings.h"
#include "browser/memory/accounting.h"
#include "browser/memory/operation.h"
#include "engine/navmark_cpp.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using NavmarkEngine::ComPtr;

namespace NavmarkBench {

namespace {

std::int64_t g_nItemsAdded = 0;
std::int64_t g_nSteps = 0;

// The records of the scan that is being checked, as the item-added subscriber finds them.
struct Record {
    LinkKindEnum kind;
    // An own copy of the text, since the records are compared after the engine that made them is
    // destroyed.
    WideString strText;
    int nDoc;
    int nMain;
    int nSub;
    friend bool operator==(const Record&, const Record&) = default;
};
// Set for the length of a scan, because a subscriber receives the item's number but not the
// engine.
const NavmarkCpp* g_pEngine = nullptr;
std::vector<Record> g_vecRecords;

// Also runs for the floor browser's scan and raises g_nItemsAdded there, so CheckOne() compares
// that count before it calls CheckFloorBrowser().
void CountItem(int nItem, int /*nUserData*/) {
    ++g_nItemsAdded;
    const LinkInfo* pInfo = g_pEngine->GetLinkInfo(nItem);
    g_vecRecords.push_back(Record{pInfo->m_kind, WideString(pInfo->m_strText), pInfo->m_nDocIndex,
                                  pInfo->m_nMainIndex, pInfo->m_nSubIndex});
}
void CountStep(int /*nCurrent*/, int /*nMax*/, int /*nUserData*/) {
    ++g_nSteps;
}

// The floor browser shows the same page: a scan of it makes the same records with as many
// calls, status texts and written values as on the in-memory browser, so does the floor walk,
// and every reference handed out comes back.
bool CheckFloorBrowser(std::ostream& err, const GeneratedPage& page, bool bBrowser,
                       const CallTrace& scan, const std::vector<Record>& vecRecords) {
    FloorBrowser floor(const_cast<GeneratedPage&>(page).page.Top());
    const char* pszWhat = bBrowser ? "with a browser" : "without a browser";
    const int nMaxItems = static_cast<int>(page.nSteps);
    IUnknown* pBrowser = bBrowser ? floor.Browser() : nullptr;
    bool bOk = true;
    const auto check = [&](const char* pszWalk) {
        const FloorCounters& counters = floor.Counters();
        if (counters.nCalls != scan.nCalls || counters.nStatusTexts != scan.nStatusTexts ||
            counters.nWrittenValues != scan.nWrittenValues || counters.nReferences != 0) {
            err << "page of " << page.nItems << " items " << pszWhat << ": " << pszWalk
                << " on the floor browser made " << counters.nCalls << " browser calls ("
                << counters.nStatusTexts << " status texts, " << counters.nWrittenValues
                << " values written, " << counters.nReferences
                << " references kept), the scan on the in-memory browser " << scan.nCalls << " ("
                << scan.nStatusTexts << ", " << scan.nWrittenValues << ", 0)\n";
            bOk = false;
        }
        floor.Restore();
    };
    {
        // The scope destroys the engine before the check, so references that it held until then
        // are back when nReferences is compared with 0.
        NavmarkCpp engine;
        engine.AddItemCallbackFn(CountItem, 0);
        g_pEngine = &engine;
        g_vecRecords.clear();
        engine.ScanIEDocument(pBrowser, floor.Document(), nMaxItems);
        g_pEngine = nullptr;
    }
    check("the scan");
    if (g_vecRecords != vecRecords) {
        err << "page of " << page.nItems << " items " << pszWhat
            << ": the scan of the floor browser made other records than that of the in-memory "
               "browser\n";
        bOk = false;
    }
    FloorWalk(pBrowser, floor.Document(), nMaxItems);
    check("the floor walk");
    return bOk;
}

bool CheckOne(std::ostream& err, std::int64_t nItems, bool bBrowser) {
    GeneratedPage page = GeneratePage(nItems);
    const char* pszWhat = bBrowser ? "with a browser" : "without a browser";
    const int nMaxItems = static_cast<int>(page.nSteps);
    bool bOk = true;

    const CallTrace scan = TraceOf(page, [&] {
        const auto pBrowser = bBrowser ? page.page.Browser() : ComPtr<IUnknown>();
        const auto pDocument = page.page.Document();
        // Declared last, so the engine goes before the browser and document pointers, and all
        // three are gone when the traced call returns.
        NavmarkCpp engine;
        engine.AddItemCallbackFn(CountItem, 0);
        engine.AddProgressStepCallbackFn(CountStep, 0);
        g_nItemsAdded = 0;
        g_nSteps = 0;
        g_pEngine = &engine;
        g_vecRecords.clear();
        engine.ScanIEDocument(pBrowser.Get(), pDocument.Get(), nMaxItems);
        g_pEngine = nullptr;
    });
    // Moved out because the floor browser's scan refills g_vecRecords, and the two lists are
    // compared afterwards.
    const std::vector<Record> vecRecords = std::move(g_vecRecords);
    std::int64_t nFloorSteps = 0;
    const CallTrace floor = TraceOf(page, [&] {
        const auto pBrowser = bBrowser ? page.page.Browser() : ComPtr<IUnknown>();
        const auto pDocument = page.page.Document();
        nFloorSteps = FloorWalk(pBrowser.Get(), pDocument.Get(), nMaxItems);
    });

    // For 1000 items the generator makes 14 blocks of 71 records and 92 steps, then 6 filler links
    // of one each: 994 + 6 = 1000 records and 1288 + 6 = 1294 steps. The scan must reach both
    // figures and the floor walk the steps.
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
    // Equal totals can hide calls made in another order, so the sequences are compared too; an
    // empty string means no difference.
    const std::string strDifference = FirstDifference(scan.vecCalls, floor.vecCalls);
    if (!strDifference.empty()) {
        err << "page of " << nItems << " items " << pszWhat
            << ", the floor walk against the scan: " << strDifference << "\n";
        bOk = false;
    }
    // Zero status texts on both sides would pass the comparison above, so this makes sure that the
    // status-text path was taken at all.
    if (bBrowser && scan.nStatusTexts == 0) {
        err << "page of " << nItems << " items: no status text was written\n";
        bOk = false;
    }
    // Called on the left of &&, so it runs even when an earlier comparison failed.
    return CheckFloorBrowser(err, page, bBrowser, scan, vecRecords) && bOk;
}

} // namespace

bool CheckFloorMatchesScan(std::ostream& err) {
    if (!PlainStringsInForce()) {
        err << "the program's own string services are not the ones called\n";
        return false;
    }
    const std::int64_t nLiveStrings = LivePlainStrings();
    bool bOk = true;
    // Whole blocks and filler links, and a page too small for one block.
    for (const std::int64_t nItems : {std::int64_t{1000}, std::int64_t{40}}) {
        for (const bool bBrowser : {false, true}) {
            bOk = CheckOne(err, nItems, bBrowser) && bOk;
        }
    }
    // The pages, engines and floor browsers were locals of the calls above, so nothing of them
    // should be left. The count is held against zero, not a baseline, so the process must hold no
    // other browser objects here.
    if (NavmarkBrowser::LiveObjectCount() != 0) {
        err << NavmarkBrowser::LiveObjectCount() << " browser objects are still alive\n";
        bOk = false;
    }
    if (LivePlainStrings() != nLiveStrings) {
        err << "browser strings leaked or were freed twice\n";
        bOk = false;
    }
    return bOk;
}

} // namespace NavmarkBench
