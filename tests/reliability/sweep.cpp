/*
 * Scans freshly built pages with one browser call faulted or with the subscriber throwing at one
 * event, and compares each scan with what the rules model predicts. CheckedScan handles a single
 * scan and collects deviations as lines of text, so an empty list means it passed. Both sweeps
 * begin with CleanScan, whose call or event count sets how many injected scans follow, and add the
 * verdicts to a tally. Leftovers are found by reading live counts before and after a scan; these
 * counts belong to no single page, so anything created elsewhere in between and kept would be
 * blamed on the scan.
 */
#include "tests/reliability/sweep.h"

#include "browser/memory/accounting.h"
#include "navmark_platform/bstr_account.h"

#include <algorithm>
#include <cstdio>
#include <exception>

using NavmarkEngine::ComPtr;

namespace NavmarkReliability {

using NavmarkBrowser::Fault;
using NavmarkBrowser::OperationName;
using NavmarkBrowser::Page;

// The builder keeps a reference to the page description, not a copy, so the description must
// outlive the returned source and its copies.
PageSource SourceOf(const ReferencePage& reference) {
    return PageSource{reference.strName, [&reference] { return BuildPage(reference); },
                      reference.nMaxItems, reference.bWithBrowser};
}

const char* FaultKindName(FaultKind kind) {
    return kind == FaultKind::FailureResult ? "failure result" : "null result";
}

// Adds up the counts of the clean scans as well and appends the failure lines in order, so tallies
// of several pages can be merged into one.
SweepTally& SweepTally::operator+=(const SweepTally& other) {
    nCleanCalls += other.nCleanCalls;
    nCleanEvents += other.nCleanEvents;
    nScans += other.nScans;
    nFaultsInjected += other.nFaultsInjected;
    nFaultsSurvived += other.nFaultsSurvived;
    nReferencesLeft += other.nReferencesLeft;
    nStringsLeft += other.nStringsLeft;
    vecFailures.insert(vecFailures.end(), other.vecFailures.begin(), other.vecFailures.end());
    return *this;
}

namespace {

// What is alive before a scan; the scan must leave exactly that.
struct Leftovers {
    // Signed, because the difference can be negative: 5 references before and 4 after give -1, one
    // release too many.
    std::int64_t nObjects = 0;
    std::int64_t nReferences = 0;
    std::int64_t nStrings = 0;

    static Leftovers Now() {
        return Leftovers{static_cast<std::int64_t>(NavmarkBrowser::LiveObjectCount()),
                         static_cast<std::int64_t>(NavmarkBrowser::LiveReferenceCount()),
                         static_cast<std::int64_t>(NavmarkPlatform::GetBstrAccount().nLive)};
    }
};

std::string Hex(long n) {
    char sz[16];
    // Where long has 64 bits, a negative HRESULT is sign-extended; the mask cuts it back to the
    // usual eight digits, as in 0x80004005 for E_FAIL.
    std::snprintf(sz, sizeof sz, "0x%08lx", static_cast<unsigned long>(n) & 0xffffffffUL);
    return sz;
}

std::string DescribeFault(const Fault& fault) {
    return fault.bNullResult ? "success with a null result" : "failure " + Hex(fault.hr);
}

std::string DescribeCall(const ModelCall& call) {
    std::string str = OperationName(call.op);
    if (call.pszInterface != nullptr) {
        str += std::string("(") + call.pszInterface + ")";
    }
    return str;
}

// "IHTMLDocument2::get_forms on document top", from the scan's record of call n (from 1).
std::string NameCall(const ScanVerdict& verdict, std::uint64_t n) {
    // The operation is taken from the model and the object from the scan's own record. Each has
    // its own length check, because the two lists can differ in length when a scan strays from the
    // rules. n must be at least 1, since n - 1 would wrap for 0.
    std::string str = n <= verdict.model.vecCalls.size()
                          ? DescribeCall(verdict.model.vecCalls[static_cast<std::size_t>(n - 1)])
                          : std::string("a call the rules do not make");
    if (n <= verdict.vecCalls.size()) {
        str += " on " + verdict.vecCalls[static_cast<std::size_t>(n - 1)].strObject;
    }
    return str;
}

// Compares operations only; interface and object serve just for the message. It stops at the first
// mismatch, as one skipped or extra call shifts those after it, and a difference in length is
// reported only when the common part agrees.
void CompareCalls(ScanVerdict& verdict) {
    const auto& vecModel = verdict.model.vecCalls;
    const auto& vecActual = verdict.vecCalls;
    const std::size_t nCommon = std::min(vecModel.size(), vecActual.size());
    for (std::size_t i = 0; i < nCommon; ++i) {
        if (vecModel[i].op != vecActual[i].op) {
            verdict.vecProblems.push_back("browser call " + std::to_string(i + 1) + " was " +
                                          OperationName(vecActual[i].op) + " on " +
                                          vecActual[i].strObject + ", the rules call for " +
                                          DescribeCall(vecModel[i]));
            return;
        }
    }
    if (vecModel.size() != vecActual.size()) {
        verdict.vecProblems.push_back("the scan made " + std::to_string(vecActual.size()) +
                                      " browser calls, the rules call for " +
                                      std::to_string(vecModel.size()));
    }
}

void AddIfAny(std::vector<std::string>& vecProblems, std::string str) {
    if (!str.empty()) {
        vecProblems.push_back(std::move(str));
    }
}

} // namespace

ScanVerdict CheckedScan(Page& page, const PageSource& source, Scanner& scanner,
                        const ScanPlan& plan) {
    ScanVerdict verdict;
    ModelInput input{page.TopPtr(),        source.bWithBrowser ? &page.BrowserFaults() : nullptr,
                     source.nMaxItems,     plan.optCallFault,
                     plan.optThrowAtEvent, plan.nFirstLabel};
    // Calls the scanner makes ahead of the engine shift the numbers of those that follow: after
    // two of them the engine's first call is number 3. The model has to count them too, or a fault
    // at call n would hit different calls in model and scan.
    input.bOwnReferencesFirst = scanner.TakesOwnReferences();
    // Must come before the scan, which writes labels into empty text boxes; a prediction made
    // afterwards would find those boxes filled.
    verdict.model = PredictScan(input);

    // Discards reports of earlier bad frees, so that those taken after the scan belong to it.
    NavmarkPlatform::TakeBadFreeReports();
    // Read once page and prediction exist, so that what they hold appears in both readings and
    // cancels out.
    const Leftovers before = Leftovers::Now();
    page.ClearRecords();
    page.RecordCalls(true);
    // The numbers in the plan's call fault count from this reset.
    page.ResetCallCount();
    page.ClearCallFault();
    if (plan.optCallFault) {
        page.FaultCall(plan.optCallFault->nCall, plan.optCallFault->fault);
    }

    ScanOutcome outcome;
    {
        // The inner block releases these two pointers before the second reading; held any longer,
        // they would be counted as references the scan left behind.
        const auto pBrowser = source.bWithBrowser ? page.Browser() : ComPtr<IUnknown>();
        const auto pDocument = page.Document();
        // An error that escapes is noted as a problem and the other checks still run. The outcome
        // then keeps its defaults, so missing events and items may be reported as well. A
        // subscriber's error is expected in bSubscriberThrew, not here.
        try {
            outcome = scanner.Scan(pBrowser.Get(), pDocument.Get(), source.nMaxItems,
                                   plan.optThrowAtEvent);
        } catch (const std::exception& error) {
            verdict.vecProblems.push_back(std::string("the scan let an error out: ") +
                                          error.what());
        } catch (...) {
            verdict.vecProblems.emplace_back("the scan let an unknown error out");
        }
    }
    // Disarms a fault the scan may never have reached, before the page is read for the checks.
    page.ClearCallFault();
    page.RecordCalls(false);
    verdict.nCalls = page.CallCount();
    verdict.vecCalls = page.Calls();

    const Leftovers after = Leftovers::Now();
    verdict.nReferencesLeft = after.nReferences - before.nReferences;
    verdict.nStringsLeft = after.nStrings - before.nStrings;
    // Objects and references are checked separately, since one count can match while the other
    // does not. The list in the message names everything alive at this moment, not just what the
    // scan left.
    if (after.nObjects != before.nObjects || after.nReferences != before.nReferences) {
        std::string str = std::to_string(verdict.nReferencesLeft) + " reference(s) on " +
                          std::to_string(after.nObjects - before.nObjects) +
                          " object(s) outstanding; alive:";
        for (const auto& strObject : NavmarkBrowser::DescribeLiveObjects()) {
            str += " [" + strObject + "]";
        }
        verdict.vecProblems.push_back(std::move(str));
    }
    if (verdict.nStringsLeft != 0) {
        verdict.vecProblems.push_back(std::to_string(verdict.nStringsLeft) +
                                      " string(s) left live");
    }
    for (const auto& strReport : NavmarkPlatform::TakeBadFreeReports()) {
        verdict.vecProblems.push_back("bad string free: " + strReport);
    }

    if (outcome.bSubscriberThrew != verdict.model.bSubscriberThrew) {
        verdict.vecProblems.emplace_back(outcome.bSubscriberThrew
                                             ? "the subscriber's error came out of a scan that "
                                               "should not have raised it"
                                             : "the subscriber's error did not reach the caller");
    }
    // A result is expected only when no subscriber error ended the scan. It must be 0 even with a
    // browser call faulted: such a failure may change the items but not the result.
    if (!outcome.bSubscriberThrew && outcome.nResult != 0) {
        verdict.vecProblems.push_back("the scan returned " + std::to_string(outcome.nResult));
    }
    if (outcome.nEvents != verdict.model.nEvents) {
        verdict.vecProblems.push_back("the subscriber heard " + std::to_string(outcome.nEvents) +
                                      " events, the rules give " +
                                      std::to_string(verdict.model.nEvents));
    }
    verdict.vecProblems.insert(verdict.vecProblems.end(), outcome.vecProblems.begin(),
                               outcome.vecProblems.end());
    CompareCalls(verdict);
    std::vector<ScanItem> vecExpected = verdict.model.record.vecItems;
    if (scanner.TextsEndAtFirstNul()) {
        for (auto& item : vecExpected) {
            // find gives npos when there is no NUL, and min then picks the full size, so the text
            // stays whole; "ab", NUL, "cd" is cut to 2 characters. Only the copy is changed, not
            // the model's record in the verdict.
            item.strText.resize(std::min(item.strText.size(), item.strText.find(OLESTR('\0'))));
        }
    }
    AddIfAny(verdict.vecProblems, CompareItems(vecExpected, outcome.vecItems));
    AddIfAny(verdict.vecProblems,
             CompareTexts("status texts", verdict.model.record.vecStatusTexts, page.StatusTexts()));
    std::vector<WrittenField> vecWritten;
    for (const auto& written : page.WrittenValues()) {
        // The plain pointers refer to elements of the page just scanned, the same page the model
        // read, so comparing them by address works.
        vecWritten.push_back(WrittenField{written.pElement.get(), written.strValue});
    }
    AddIfAny(verdict.vecProblems,
             CompareWrittenFields(verdict.model.record.vecWrittenFields, vecWritten));
    return verdict;
}

namespace {

std::string Joined(const std::vector<std::string>& vecProblems) {
    std::string str;
    for (const auto& strProblem : vecProblems) {
        str += (str.empty() ? "" : "; ") + strProblem;
    }
    return str;
}

// The clean scan every sweep starts with; a failure there ends the sweep.
std::optional<ScanVerdict> CleanScan(const PageSource& source, const ScannerFactory& makeScanner,
                                     SweepTally& tally) {
    Page page = source.build();
    const auto pScanner = makeScanner();
    ScanVerdict verdict = CheckedScan(page, source, *pScanner, ScanPlan{});
    // Counted here rather than through Count, which would enter the clean scan as a survived
    // fault.
    ++tally.nScans;
    tally.nReferencesLeft += verdict.nReferencesLeft;
    tally.nStringsLeft += verdict.nStringsLeft;
    tally.nCleanCalls = verdict.nCalls;
    tally.nCleanEvents = verdict.model.nEvents;
    if (!verdict.Passed()) {
        tally.vecFailures.push_back(source.strName +
                                    ": clean scan: " + Joined(verdict.vecProblems));
        // Without a clean scan that follows the rules, its calls and events are no sound basis for
        // numbering the faults.
        return std::nullopt;
    }
    return verdict;
}

// Scans and leftovers are added whether the scan passed or not. The caller raises nFaultsInjected
// itself, because one injected fault can take more than one scan.
void Count(SweepTally& tally, const ScanVerdict& verdict, const std::string& strContext) {
    ++tally.nScans;
    tally.nReferencesLeft += verdict.nReferencesLeft;
    tally.nStringsLeft += verdict.nStringsLeft;
    if (verdict.Passed()) {
        ++tally.nFaultsSurvived;
    } else {
        tally.vecFailures.push_back(strContext + ": " + Joined(verdict.vecProblems));
    }
}

} // namespace

SweepTally SweepCallFaults(const PageSource& source, const ScannerFactory& makeScanner,
                           FaultKind kind) {
    SweepTally tally;
    const auto optClean = CleanScan(source, makeScanner, tally);
    if (!optClean) {
        return tally;
    }
    const Fault fault =
        kind == FaultKind::FailureResult ? Fault::Fail(E_FAIL) : Fault::NullResult();
    // Until call n the faulted scan runs like the clean one, so n means the same call in both;
    // what follows may differ, and the model predicts that anew for each fault.
    for (std::uint64_t n = 1; n <= optClean->nCalls; ++n) {
        // Calls skipped here are not counted as injected, so in a null-result sweep
        // nFaultsInjected can be lower than nCleanCalls.
        if (kind == FaultKind::NullResult &&
            !HasOutParameter(optClean->vecCalls[static_cast<std::size_t>(n - 1)].op)) {
            continue;
        }
        // Page and scanner are both new for each fault: a scan changes the page's fields, and a
        // scanner keeps its engine, whose label numbering would no longer start at the 0 given in
        // the plan.
        Page page = source.build();
        const auto pScanner = makeScanner();
        const ScanVerdict verdict =
            CheckedScan(page, source, *pScanner, ScanPlan{NumberedFault{n, fault}, {}, 0});
        ++tally.nFaultsInjected;
        Count(tally, verdict,
              source.strName + ": " + DescribeFault(fault) + " at call " + std::to_string(n) +
                  " of " + std::to_string(optClean->nCalls) + ", " + NameCall(verdict, n));
    }
    return tally;
}

SweepTally SweepThrowingSubscriber(const PageSource& source, const ScannerFactory& makeScanner) {
    SweepTally tally;
    const auto optClean = CleanScan(source, makeScanner, tally);
    if (!optClean) {
        return tally;
    }
    // The model's event count can serve as the limit because the clean scan passed, which means
    // the subscriber heard exactly that many.
    for (std::uint64_t n = 1; n <= optClean->model.nEvents; ++n) {
        const std::string strContext = source.strName + ": subscriber throwing at event " +
                                       std::to_string(n) + " of " +
                                       std::to_string(optClean->model.nEvents);
        const auto pScanner = makeScanner();
        Page page = source.build();
        const ScanVerdict verdict = CheckedScan(page, source, *pScanner, ScanPlan{{}, n, 0});
        ++tally.nFaultsInjected;
        // When the interrupted scan itself fails, its problems are recorded and the second scan is
        // left out, so the event adds one scan and one failure line.
        if (!verdict.Passed()) {
            Count(tally, verdict, strContext);
            continue;
        }
        // The same scanner scans again, as a client would after the error; the labels go on
        // where the interrupted scan left them.
        Page next = source.build();
        // If the interrupted scan had used only str_a, nNextLabel is 1 and the model expects this
        // scan to begin with str_b.
        const ScanVerdict again =
            CheckedScan(next, source, *pScanner, ScanPlan{{}, {}, verdict.model.nNextLabel});
        // The interrupted scan is added by hand and the second through Count, so an event adds two
        // scans but at most one survival. A page with 52 events gives 1 + 2 * 52 = 105 scans and
        // 52 survivals when all pass.
        tally.nReferencesLeft += verdict.nReferencesLeft;
        tally.nStringsLeft += verdict.nStringsLeft;
        ++tally.nScans;
        Count(tally, again, strContext + ", then a clean scan");
    }
    return tally;
}

} // namespace NavmarkReliability
