// An independent model of what a scan does to a page: it walks the in-memory page model the way
// the scanning rules describe, one browser call at a time, applies the same faults the
// in-memory browser would (an object's own fault table, or one faulted call by number), and
// says which calls a correct scan makes and what it must leave behind. The fault sweep and the
// fuzzers compare the real scan with it; nothing here looks at the engine.
#pragma once

#include "browser/memory/fault.h"
#include "browser/memory/model.h"
#include "tests/reliability/scan_record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace NavmarkReliability {

struct NumberedFault {
    std::uint64_t nCall = 0; // counted from 1, as Page::FaultCall counts
    NavmarkBrowser::Fault fault;
};

struct ModelInput {
    std::shared_ptr<const NavmarkBrowser::DocumentNode> pTop;
    // The browser object's faults; null when the scan is given no browser object.
    const NavmarkBrowser::FaultTable* pBrowserFaults = nullptr;
    int nMaxItems = 0;
    std::optional<NumberedFault> optCallFault;
    // A subscriber throws at this event (item-added and progress events counted together,
    // from 1).
    std::optional<std::uint64_t> optThrowAtEvent;
    int nFirstLabel = 0; // the engine's label position when the scan starts
    // The scan is made through a caller that first takes its own IUnknown of the browser
    // (when there is one) and of the document, and hands those to the engine.
    bool bOwnReferencesFirst = false;
};

// One browser call the rules call for; a query also names the interface it asks for.
struct ModelCall {
    NavmarkBrowser::Operation op;
    const char* pszInterface = nullptr;
};

struct ModelOutcome {
    ScanRecord record;
    std::vector<ModelCall> vecCalls; // every browser call, in order
    std::uint64_t nEvents = 0;       // notifications delivered
    std::uint64_t nSteps = 0;        // progress steps taken
    int nDocuments = 0;              // documents entered, each given an index
    bool bSubscriberThrew = false;
    int nNextLabel = 0; // the label position after the scan
};

ModelOutcome PredictScan(const ModelInput& input);

// True when the operation hands its result out through a parameter, so that a success with a
// null result is a fault distinct from a failure.
bool HasOutParameter(NavmarkBrowser::Operation op);

} // namespace NavmarkReliability
