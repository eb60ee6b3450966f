/*
 * Drives one browser tab over a DevTools connection: it loads pages, runs scripts in isolated
 * worlds and gathers writes to send them in batches. Commands that need an answer go through Call,
 * which first flushes the gathered writes, so a read finds them done. Events reach OnEvent, which
 * records loads, navigations, dialogs and the tab's end in fields that Navigate and Settle wait
 * on. After a crash or a timed-out page call, further page calls fail at once until Navigate opens
 * a new tab. World numbers belong to a document, so Navigate and Settle make a new top world when
 * the top document changes.
 */
#include "browser/chromium/page_session.h"

#include "browser/chromium/chromium_error.h"
#include "browser/chromium/termination_signals.h"

namespace NavmarkChromium {

namespace {

// A script's result that reports an exception: its first line, as a ChromiumError.
void ThrowIfScriptFailed(const nlohmann::json& result) {
    if (const auto it = result.find("exceptionDetails"); it != result.end()) {
        // A script that throws still gets an ordinary answer, so the exception has to be looked
        // for in it. An Error's description holds its message and then the stack, of which the
        // first line is kept; a thrown value without a description falls back to the general text.
        std::string strText = it->value("text", std::string("exception"));
        if (const auto itException = it->find("exception"); itException != it->end()) {
            strText = itException->value("description", strText);
        }
        throw ChromiumError("a page script failed: " + strText.substr(0, strText.find('\n')));
    }
}

constexpr std::size_t kMaxFailuresKept = 100;
// Gathered writes go out at the latest when they reach this size.
constexpr std::size_t kMaxPendingBytes = std::size_t{1} << 20;

} // namespace

// The handler is set before the tab opens, so that events arriving during OpenTab's calls are
// handled. It holds this, so the session must stay at its address while the connection can deliver
// events.
PageSession::PageSession(DevToolsConnection& connection, std::chrono::milliseconds timeout)
    : m_pConnection(&connection), m_timeout(timeout) {
    m_pConnection->SetEventHandler([this](const nlohmann::json& message) { OnEvent(message); });
    OpenTab();
}

// The order matters: the target's id is needed to attach, and the session id that attaching gives
// is needed for Page.enable, which turns on the load and navigation events. With flatten set, the
// tab's messages share the one connection and are told apart by session id.
void PageSession::OpenTab() {
    m_strTarget =
        Call("Target.createTarget", {{"url", "about:blank"}}).at("targetId").get<std::string>();
    m_strSession = Call("Target.attachToTarget", {{"targetId", m_strTarget}, {"flatten", true}})
                       .at("sessionId")
                       .get<std::string>();
    Call("Page.enable", nlohmann::json::object());
}

void PageSession::Navigate(const std::string& strAddress, const std::filesystem::path& pathRoot,
                           std::chrono::milliseconds loadTimeout) {
    // Reset before the page is asked for: its load event can arrive while Page.navigate still
    // waits for its answer, and a later reset would lose it and wait out the whole timeout.
    m_nLoadEvents = 0;
    m_strTopAddress.clear();
    m_nTopWorld = 0;
    m_vecLoadFailures.clear();
    m_optUnfinished.reset();
    // A new page shows in a new tab where the last one crashed or stopped answering.
    if ((m_optEnd || m_optNotAnswering) && m_pConnection != nullptr && m_pConnection->IsOpen()) {
        ReplaceTab();
    }
    // A failed navigation, such as an unknown host, is an ordinary answer with errorText in it, so
    // Call does not throw for it.
    const nlohmann::json result = Call("Page.navigate", {{"url", strAddress}});
    if (const auto it = result.find("errorText");
        it != result.end() && !it->get<std::string>().empty()) {
        throw ChromiumError("cannot open " + strAddress + ": " + it->get<std::string>());
    }
    const std::string strFrame = result.at("frameId").get<std::string>();
    m_strMainFrame = strFrame;
    // Taken before the wait and of the same length, so an error thrown earlier than this cannot be
    // the load's time running out.
    const auto deadline = std::chrono::steady_clock::now() + loadTimeout;
    bool bLoaded = true;
    try {
        // A crashed tab fires no load event, so its end has to finish the wait too; the check
        // after the wait turns it into an error.
        Connection().PumpUntil([this] { return m_nLoadEvents > 0 || m_optEnd.has_value(); },
                               loadTimeout, "the page " + strAddress + " to load");
    } catch (const ChromiumError&) {
        // Only the load's own time running out is survived; a browser that ended, a closed
        // connection or a signal still end the scan.
        if (m_optEnd || !m_pConnection->IsOpen() || TerminationSignal() != 0 ||
            std::chrono::steady_clock::now() < deadline) {
            throw;
        }
        bLoaded = false;
    }
    if (m_optEnd) {
        throw ChromiumError(*m_optEnd + " while loading " + strAddress);
    }
    std::vector<std::string> vecFrames;
    // The frames are listed before loading is stopped, because the list goes by each document's
    // readyState and address, which stopping may change.
    if (!bLoaded) {
        vecFrames = UnfinishedFrames(strFrame);
        Call("Page.stopLoading", nlohmann::json::object());
    }
    // Made after the load has stopped: the top document is the one that stays.
    m_nTopWorld = MakeWorld(strFrame);
    if (!bLoaded) {
        RecordUnfinishedLoad(strAddress, loadTimeout, vecFrames);
    }
    m_strTopAddress = strAddress;
    // This navigation's own events may have filled both fields, and the main frame can still be
    // listed as loading when its load event fires. Left in place, they would make the next Settle
    // report a navigation that is already dealt with.
    m_optNavigatedTop.reset();
    m_vecLoadingFrames.clear();
    m_optRoot.reset();
    if (!pathRoot.empty()) {
        m_optRoot = pathRoot;
    }
}

// The expression must yield JSON text, so a script string arrives with its quotes and is unpacked
// here. An undefined or non-string result gives null, as does the text null; text that does not
// parse throws.
nlohmann::json PageSession::Evaluate(int nWorld, const std::string& strExpression) {
    const std::optional<std::string> optText = EvaluateText(nWorld, strExpression);
    if (!optText) {
        return nullptr;
    }
    nlohmann::json parsed = nlohmann::json::parse(*optText, nullptr, false);
    if (parsed.is_discarded()) {
        throw ChromiumError("a page script gave text that is no JSON");
    }
    return parsed;
}

std::optional<std::string> PageSession::EvaluateText(int nWorld, const std::string& strExpression) {
    nlohmann::json params{{"expression", strExpression}, {"returnByValue", true}};
    // World 0 stands for the page's own context, which Runtime.evaluate uses when no contextId is
    // given.
    if (nWorld != 0) {
        params["contextId"] = nWorld;
    }
    nlohmann::json result = Call("Runtime.evaluate", std::move(params));
    ThrowIfScriptFailed(result);
    nlohmann::json& value = result.at("result");
    const auto it = value.find("value");
    if (it == value.end() || !it->is_string()) {
        return std::nullopt;
    }
    // Moved out of the answer: a snapshot's text is large.
    return std::move(it->get_ref<std::string&>());
}

// Each argument is wrapped on its own: [3, "a"] is sent as [{"value": 3}, {"value": "a"}]. The
// function's result comes back as a value and not as JSON text, with undefined as null. World 0
// has no special meaning here, so nWorld must be a real context.
nlohmann::json PageSession::CallFunction(int nWorld, const std::string& strFunction,
                                         const nlohmann::json& arguments) {
    nlohmann::json vecArguments = nlohmann::json::array();
    for (const nlohmann::json& argument : arguments) {
        vecArguments.push_back({{"value", argument}});
    }
    const nlohmann::json result =
        Call("Runtime.callFunctionOn", {{"functionDeclaration", strFunction},
                                        {"executionContextId", nWorld},
                                        {"arguments", std::move(vecArguments)},
                                        {"returnByValue", true}});
    ThrowIfScriptFailed(result);
    const nlohmann::json& value = result.at("result");
    return value.contains("value") ? value.at("value") : nlohmann::json(nullptr);
}

// Waits first for a load to start, then for the loading frames to stop. Returns false when nothing
// navigated, and the top world and address then still hold. It must follow directly on the call
// that may navigate, because another Call moves the baseline, and it does not flush gathered
// writes itself.
bool PageSession::Settle(std::chrono::milliseconds startWait,
                         std::chrono::milliseconds loadTimeout) {
    // Counted from the last call sent: a navigation that the call started may have begun
    // before its answer came.
    const std::uint64_t nStartsBefore = m_nLoadStartsBeforeCall;
    try {
        Connection().PumpUntil([this, nStartsBefore] { return m_nLoadStarts > nStartsBefore; },
                               startWait, "a navigation to start");
    } catch (const ChromiumError&) {
        // Running out of startWait is the normal outcome when nothing navigates, so it is passed
        // over while the session is open and no signal has come.
        if (!IsOpen() || TerminationSignal() != 0) {
            throw;
        }
    }
    // A navigation that began before the wait, and is still loading or has replaced the top
    // document, is settled too.
    if (m_nLoadStarts == nStartsBefore && m_vecLoadingFrames.empty() && !m_optNavigatedTop) {
        return false;
    }
    bool bCutShort = false;
    try {
        Connection().PumpUntil(
            [this] { return m_vecLoadingFrames.empty() || m_optEnd.has_value(); }, loadTimeout,
            "the page to load");
    } catch (const ChromiumError&) {
        if (!IsOpen() || TerminationSignal() != 0) {
            throw;
        }
        Call("Page.stopLoading", nlohmann::json::object());
        // The stop events of these frames may not have arrived yet; a frame left in the list would
        // make the next Settle wait for it.
        m_vecLoadingFrames.clear();
        bCutShort = true;
    }
    if (bCutShort) {
        const std::string strWhat =
            "the page did not finish loading in " +
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(loadTimeout).count()) +
            " s";
        m_optUnfinished = UnfinishedLoad{strWhat, {}};
        // Replaces the failures of an earlier load, so that one entry remains. The seconds are cut
        // to whole ones: 1500 ms reads as 1 s.
        m_vecLoadFailures.assign(1, strWhat + " and was scanned as it stood");
    } else if (m_optNavigatedTop) {
        // A new top page that loaded whole replaces one that did not.
        m_optUnfinished.reset();
        m_vecLoadFailures.clear();
    }
    if (m_optEnd) {
        throw ChromiumError(*m_optEnd + " while loading");
    }
    // The old world went with the old document, so its number can no longer be used. When just a
    // subframe loaded, no top navigation is recorded and the top world is kept.
    if (m_optNavigatedTop) {
        m_strTopAddress = *m_optNavigatedTop;
        m_optNavigatedTop.reset();
        m_nTopWorld = MakeWorld(m_strMainFrame);
    }
    return true;
}

// Gathers the expression without waiting for a result; it goes out with the next Flush. An error
// in it can therefore not be thrown here.
void PageSession::Post(int nWorld, const std::string& strExpression) {
    AddPendingBytes(PendingFor(nWorld).AddExpression(strExpression));
}

// nKey must have been read in this same world, since kept elements are not shared between worlds,
// and nId is the element's number there.
void PageSession::PostValueWrite(int nWorld, std::int64_t nKey, std::int64_t nId,
                                 std::string_view strUtf8Value) {
    AddPendingBytes(PendingFor(nWorld).AddValueWrite(nKey, nId, strUtf8Value));
}

// Overwrites the expression that was waiting, even one for another world, so just the last before
// a Flush is sent. Connection is called for its check alone. The size is not counted, so this does
// not cause a Flush by itself.
void PageSession::PostLatest(int nWorld, const std::string& strExpression) {
    Connection();
    m_optPendingLatest.emplace(nWorld, strExpression);
}

// Only the last batch is extended, which keeps the order of writes across worlds: writes to worlds
// 1, 1, 2, 1 make three batches, for 1, 2 and 1. The reference holds until another batch is added.
WriteBatch& PageSession::PendingFor(int nWorld) {
    Connection();
    if (m_vecPending.empty() || m_vecPending.back().World() != nWorld) {
        m_vecPending.emplace_back(nWorld);
    }
    return m_vecPending.back();
}

void PageSession::AddPendingBytes(std::size_t nBytes) {
    m_nPendingBytes += nBytes;
    if (m_nPendingBytes >= kMaxPendingBytes) {
        Flush();
    }
}

void PageSession::Flush() {
    if (m_vecPending.empty() && !m_optPendingLatest) {
        return;
    }
    // Taken out and cleared before sending, so that when a Send throws, the next Flush does not
    // send the same writes again.
    std::vector<WriteBatch> vecPending = std::move(m_vecPending);
    m_vecPending.clear();
    m_nPendingBytes = 0;
    if (m_optPendingLatest) {
        // In the same evaluation as the writes before it when they share its world.
        auto [nWorld, strExpression] = std::move(*m_optPendingLatest);
        m_optPendingLatest.reset();
        if (vecPending.empty() || vecPending.back().World() != nWorld) {
            vecPending.emplace_back(nWorld);
        }
        vecPending.back().AddExpression(strExpression);
    }
    for (const WriteBatch& batch : vecPending) {
        Send(batch.World(), batch.Script());
    }
}

// Does not wait for the answer. The session's commands are sent in order over one connection, so a
// later Call comes after this one.
void PageSession::Send(int nWorld, const std::string& strExpression) {
    nlohmann::json params{{"expression", strExpression}, {"returnByValue", true}};
    if (nWorld != 0) {
        params["contextId"] = nWorld;
    }
    Connection().Post("Runtime.evaluate", std::move(params), m_strSession, m_timeout);
}

// The expression, such as PageScript::FrameElement gives, is evaluated without returnByValue, so
// the answer holds a handle on the element instead of a copy. A null result has no handle and
// counts as a frame that is gone.
PageSession::FrameIdentity PageSession::IdentifyFrame(int nWorld,
                                                      const std::string& strElementExpression) {
    const nlohmann::json result =
        Call("Runtime.evaluate", {{"expression", strElementExpression}, {"contextId", nWorld}});
    const nlohmann::json& object = result.at("result");
    const auto itObject = object.find("objectId");
    if (result.contains("exceptionDetails") || itObject == object.end()) {
        throw ChromiumError("the frame element is gone from the page");
    }
    const std::string strObject = itObject->get<std::string>();
    nlohmann::json node;
    try {
        node = Call("DOM.describeNode", {{"objectId", strObject}}).at("node");
    } catch (...) {
        // The handle keeps the element alive in the page, so it is released when describing fails
        // as well as when it succeeds.
        Connection().Post("Runtime.releaseObject", {{"objectId", strObject}}, m_strSession,
                          m_timeout);
        throw;
    }
    Connection().Post("Runtime.releaseObject", {{"objectId", strObject}}, m_strSession, m_timeout);
    FrameIdentity identity;
    // The answer need not hold either part: strFrameId then stays empty or optAddress unset, so
    // callers have to test both.
    if (const auto it = node.find("frameId"); it != node.end()) {
        identity.strFrameId = it->get<std::string>();
    }
    if (const auto it = node.find("contentDocument"); it != node.end()) {
        if (const auto itUrl = it->find("documentURL"); itUrl != it->end()) {
            identity.optAddress = itUrl->get<std::string>();
        }
    }
    return identity;
}

// The number is valid for the document the frame shows now; after a navigation a new world is
// needed, and ReadDocument has to run there before other reads.
int PageSession::MakeWorld(const std::string& strFrameId) {
    return Call("Page.createIsolatedWorld", {{"frameId", strFrameId}, {"worldName", "navmark"}})
        .at("executionContextId")
        .get<int>();
}

nlohmann::json PageSession::Command(const std::string& strMethod, nlohmann::json params) {
    return Call(strMethod, std::move(params));
}

// Returns the record's index, 0 for the first, which holds until ClearWalkRecord.
int PageSession::RecordDocument(DocumentRecord record) {
    m_vecDocuments.push_back(std::move(record));
    return static_cast<int>(m_vecDocuments.size()) - 1;
}

void PageSession::RecordFailure(const std::string& strWhat) {
    if (m_vecFailures.size() < kMaxFailuresKept) {
        m_vecFailures.push_back(strWhat);
    }
}

// The load failures stay: they describe the page and not one scan, so a later scan of the same
// page still reports them. Navigate and Settle replace them.
void PageSession::ClearWalkRecord() {
    m_vecStatusTexts.clear();
    m_vecWrittenValues.clear();
    m_vecDocuments.clear();
    m_vecRefusedFrames.clear();
    m_vecFailures.clear();
}

// Looks at the top document's own frames, not at frames nested in them. A frame whose
// contentDocument is out of reach is left out, since its state cannot be told. It makes a world of
// its own because Navigate has no top world yet at this point.
std::vector<std::string> PageSession::UnfinishedFrames(const std::string& strFrame) {
    // A frame still streaming its document has one, still loading; a frame whose document has
    // not arrived at all still shows its first, blank one.
    static constexpr std::string_view kUnfinishedFrames = R"js(JSON.stringify(
  Array.from(document.querySelectorAll('frame, iframe'), (f) => {
    let d = null;
    try { d = f.contentDocument; } catch (e) { return null; }
    if (!d || !f.src || f.src === 'about:blank') return null;
    return d.URL === 'about:blank' || d.readyState !== 'complete' ? String(f.src) : null;
  }).filter((s) => s !== null)))js";
    std::vector<std::string> vecFrames;
    const nlohmann::json frames = Evaluate(MakeWorld(strFrame), std::string(kUnfinishedFrames));
    if (frames.is_array()) {
        for (const nlohmann::json& frame : frames) {
            if (frame.is_string()) {
                vecFrames.push_back(frame.get<std::string>());
            }
        }
    }
    return vecFrames;
}

void PageSession::RecordUnfinishedLoad(const std::string& strAddress,
                                       std::chrono::milliseconds loadTimeout,
                                       const std::vector<std::string>& vecFrames) {
    const auto nSeconds = std::chrono::duration_cast<std::chrono::seconds>(loadTimeout).count();
    m_optUnfinished = UnfinishedLoad{
        "the page did not finish loading in " + std::to_string(nSeconds) + " s", vecFrames};
    std::string strFrames;
    for (const std::string& strFrame : vecFrames) {
        // The first frame brings the lead-in and later ones a comma: a and b give "; frames not
        // loaded: a, b".
        strFrames += (strFrames.empty() ? "; frames not loaded: " : ", ") + strFrame;
    }
    m_vecLoadFailures.push_back("the page " + strAddress + " did not finish loading in " +
                                std::to_string(nSeconds) + " s and was scanned as it stood" +
                                strFrames);
}

void PageSession::ReplaceTab() {
    // Closing the tab ends its renderer too, also one that runs a script without end. The
    // browser answers it itself; a tab that is gone already fails to close, and is gone.
    try {
        // Goes to the connection directly, because Call would first flush writes meant for the old
        // tab and would throw once m_optEnd is set.
        m_pConnection->Call("Target.closeTarget", {{"targetId", m_strTarget}}, "", m_timeout);
    } catch (const ChromiumError&) {
        if (!m_pConnection->IsOpen() || TerminationSignal() != 0) {
            throw;
        }
    }
    // Cleared after the close, since closing can itself report the tab as detached and set
    // m_optEnd, and before OpenTab, whose calls would otherwise be refused.
    m_optEnd.reset();
    m_optNotAnswering.reset();
    // What was meant for the old tab's worlds has no place in the new one.
    m_vecPending.clear();
    m_nPendingBytes = 0;
    m_optPendingLatest.reset();
    m_vecLoadingFrames.clear();
    m_optNavigatedTop.reset();
    OpenTab();
}

// The first reason is kept: when a crash is followed by the tab closing, the crash is what callers
// get to read.
void PageSession::End(const std::string& strWhy) {
    if (!m_optEnd) {
        m_optEnd = strWhy;
    }
    if (m_pConnection != nullptr) {
        m_pConnection->EndSession(m_strSession, *m_optEnd);
    }
}

// Load failures come first, then the scan's, then failed writes. Writes still gathered have not
// been sent, so their failures cannot be here yet.
std::vector<std::string> PageSession::Failures() const {
    std::vector<std::string> vecFailures = m_vecLoadFailures;
    vecFailures.insert(vecFailures.end(), m_vecFailures.begin(), m_vecFailures.end());
    if (m_pConnection != nullptr) {
        for (const std::string& strFailure : m_pConnection->PostFailures()) {
            vecFailures.push_back("a write to the page: " + strFailure);
        }
    }
    return vecFailures;
}

// Hands the texts over and starts afresh. After 103 dialogs it gives the first 100 and "and 3 more
// dialogs".
std::vector<std::string> PageSession::TakeDialogs() {
    std::vector<std::string> vecDialogs = std::exchange(m_vecDialogs, {});
    if (m_nDialogsDropped > 0) {
        vecDialogs.push_back("and " + std::to_string(m_nDialogsDropped) + " more dialogs");
        m_nDialogsDropped = 0;
    }
    return vecDialogs;
}

// False is not final for a crashed or unanswering tab, which Navigate replaces, but a closed
// connection cannot be reopened here.
bool PageSession::IsOpen() const noexcept {
    return m_pConnection != nullptr && m_pConnection->IsOpen() && !m_optEnd && !m_optNotAnswering;
}

// Tested from the connection down to the page, so the widest cause is the one reported. An open
// session gives an empty string.
std::string PageSession::EndReason() const {
    if (m_pConnection == nullptr) {
        return "the browser has been closed";
    }
    if (!m_pConnection->IsOpen()) {
        return m_pConnection->ClosedReason();
    }
    if (m_optEnd) {
        return *m_optEnd;
    }
    return m_optNotAnswering.value_or(std::string());
}

std::uint64_t PageSession::RoundTrips() const noexcept {
    return m_pConnection != nullptr ? m_pConnection->RoundTrips() : 0;
}

// Leaves m_optNotAnswering untested on purpose of use: Call tests it, because calls to the browser
// itself still work while the page is busy.
DevToolsConnection& PageSession::Connection() {
    if (m_pConnection == nullptr) {
        throw ChromiumError("the browser has been closed");
    }
    if (!m_pConnection->IsOpen()) {
        throw ChromiumError(m_pConnection->ClosedReason());
    }
    if (m_optEnd) {
        throw ChromiumError(*m_optEnd);
    }
    return *m_pConnection;
}

nlohmann::json PageSession::Call(const std::string& strMethod, nlohmann::json params) {
    // Whatever waits for the page finds every earlier write there.
    Flush();
    DevToolsConnection& connection = Connection();
    // Taken after the flush and before the send, so Settle counts the loads that start while this
    // call waits for its answer.
    m_nLoadStartsBeforeCall = m_nLoadStarts;
    // The target's own calls go through its session; creating and attaching it do not.
    const bool bBrowserLevel = strMethod.rfind("Target.", 0) == 0;
    if (m_optNotAnswering && !bBrowserLevel) {
        throw ChromiumTimeout(*m_optNotAnswering);
    }
    try {
        return connection.Call(strMethod, std::move(params), bBrowserLevel ? "" : m_strSession,
                               m_timeout);
    } catch (const ChromiumTimeout& error) {
        // A page busy beyond the wait is not waited for again for each of the scan's calls.
        if (!bBrowserLevel) {
            m_optNotAnswering = error.what();
        }
        throw;
    } catch (const nlohmann::json::exception& error) {
        throw ChromiumError(strMethod + " gave an answer of the wrong shape: " + error.what());
    }
}

void PageSession::OnEvent(const nlohmann::json& message) {
    const std::string strMethod = message.value("method", std::string());
    const std::string strSession = message.value("sessionId", std::string());
    const nlohmann::json params = message.value("params", nlohmann::json::object());
    // This event names the lost session in its params, not as its own sender, so it has to be
    // tested before the filter on the sender below.
    if (strMethod == "Target.detachedFromTarget" &&
        params.value("sessionId", std::string()) == m_strSession) {
        End("the browser tab closed");
        return;
    }
    if (strSession != m_strSession) {
        return;
    }
    if (strMethod == "Page.loadEventFired") {
        ++m_nLoadEvents;
    } else if (strMethod == "Page.frameStartedLoading") {
        ++m_nLoadStarts;
        m_vecLoadingFrames.push_back(params.value("frameId", std::string()));
    } else if (strMethod == "Page.frameStoppedLoading") {
        // Removes every entry of the frame, so one that started twice and stopped once no longer
        // counts as loading.
        std::erase(m_vecLoadingFrames, params.value("frameId", std::string()));
    } else if (strMethod == "Page.frameNavigated") {
        const nlohmann::json frame = params.value("frame", nlohmann::json::object());
        // The top frame has no parentId. Its new address is only noted here; Settle makes the new
        // world, since a Call from inside an event would wait within another wait.
        if (!frame.contains("parentId") && frame.value("id", std::string()) == m_strMainFrame) {
            m_optNavigatedTop = frame.value("url", std::string());
        }
    } else if (strMethod == "Inspector.targetCrashed") {
        End("the page's renderer crashed");
    } else if (strMethod == "Inspector.detached") {
        const std::string strReason = params.value("reason", std::string());
        End("the browser detached from the tab" +
            (strReason.empty() ? std::string() : " (" + strReason + ")"));
    } else if (strMethod == "Page.javascriptDialogOpening") {
        // A dialog would stop the page's scripts, ours too: dismiss it, and keep its text
        // (a page that opens one after another keeps only the first ones, and their count).
        if (m_pConnection != nullptr) {
            // Posted without waiting, because this handler runs while the connection is already
            // waiting for something. With accept false, a confirm yields false and a prompt null.
            m_pConnection->Post("Page.handleJavaScriptDialog", {{"accept", false}}, m_strSession,
                                m_timeout);
        }
        if (m_vecDialogs.size() < kMaxFailuresKept) {
            m_vecDialogs.push_back(params.value("type", std::string("dialog")) + ": " +
                                   params.value("message", std::string()));
        } else {
            ++m_nDialogsDropped;
        }
    }
}

} // namespace NavmarkChromium
