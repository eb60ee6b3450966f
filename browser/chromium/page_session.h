// One browser tab, attached over the DevTools connection: opens pages, evaluates expressions in
// the isolated worlds of its frames, and keeps the record of what the engine wrote into the
// page. The browser objects share it; once it is closed, every call on it throws.
#pragma once

#include "browser/chromium/devtools_connection.h"
#include "browser/chromium/write_batch.h"
#include "com/wide_string.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace NavmarkChromium {

// A document that the objects read, in the order they read it: the walk's order. Its
// position in that order is the document index that a scan gives it.
struct DocumentRecord {
    std::string strAddress; // empty when the document could not be read
    int nParent = -1;       // the record of the document whose frame shows it
    std::string strCharacterSet;
    // Where the document is found again: the world it was read in, the frame positions that
    // lead to it from that world's own document, and its frame's position among the frames
    // of its parent (-1 for the top document).
    int nWorld = 0;
    std::vector<std::size_t> vecFramePath;
    int nFrame = -1;
    // The frame's file could not be read: the browser showed its error page, the scan an empty
    // document (nWorld is 0, as the document is not in the page).
    bool bMissingFile = false;
};

struct RefusedFrame {
    int nParent = -1; // the record of the document whose frame it is
    std::string strParentAddress;
    std::string strAddress; // the frame's src as the browser resolved it; may be empty
    std::string strReason;
};

struct WrittenValue {
    int nDocument = -1;
    int nForm = -1;    // the form's position in its document's forms
    int nElement = -1; // the field's position in the form's all-collection
    std::string strDocumentAddress;
    WideString strValue;
};

// A page that had not finished loading when the load timeout ran out: it was stopped and is
// scanned as it stands.
struct UnfinishedLoad {
    std::string strReason;                      // "did not finish loading in 30 s"
    std::vector<std::string> vecFrameAddresses; // the frames that had not shown their document
};

class PageSession {
public:
    // Opens a new tab and attaches to it.
    PageSession(DevToolsConnection& connection, std::chrono::milliseconds timeout);
    PageSession(const PageSession&) = delete;
    PageSession& operator=(const PageSession&) = delete;

    // Shows the page at the address and waits until it and its frames have loaded, at most
    // loadTimeout: then it stops the load and keeps the page as it stands, and Failures() names
    // what had not finished. File pages inside pathRoot count as one origin (empty: none do).
    // Where the tab's renderer crashed or its page stopped answering, the page is shown in a
    // new tab that replaces it. Throws ChromiumError.
    void Navigate(const std::string& strAddress, const std::filesystem::path& pathRoot,
                  std::chrono::milliseconds loadTimeout);

    // The isolated world of the top document, made when the page was opened.
    int TopWorld() const noexcept { return m_nTopWorld; }
    const std::string& TopAddress() const noexcept { return m_strTopAddress; }
    const std::optional<std::filesystem::path>& Root() const noexcept { return m_optRoot; }

    // Evaluates an expression that yields JSON text in the world; returns the parsed JSON, or
    // null when the expression yields nothing. nWorld 0: the page's own world of the top
    // document. Throws ChromiumError, also when the script throws.
    nlohmann::json Evaluate(int nWorld, const std::string& strExpression);
    // Evaluate without parsing: the JSON text as the page gave it, or none when the expression
    // yields nothing.
    std::optional<std::string> EvaluateText(int nWorld, const std::string& strExpression);
    // Sends an evaluation without waiting for its end. Writes are gathered and go out in order,
    // those of one world in one evaluation, before the next call that waits for the page (or at
    // Flush); a failing one does not stop the others. Throws ChromiumError when the tab is gone.
    void Post(int nWorld, const std::string& strExpression);
    // Post for setting the value of element nId of the document kept under nKey; a field that
    // is gone fails on its own.
    void PostValueWrite(int nWorld, std::int64_t nKey, std::int64_t nId,
                        std::string_view strUtf8Value);
    // Post for a write that a later one of its kind undoes (the status text): only the latest
    // goes out, after the other writes.
    void PostLatest(int nWorld, const std::string& strExpression);
    // Sends the writes gathered so far.
    void Flush();

    // Calls the function source in the world with the arguments passed as values (never
    // written into the script), and returns its result by value (null for undefined). Throws
    // ChromiumError, also when the function throws.
    nlohmann::json CallFunction(int nWorld, const std::string& strFunction,
                                const nlohmann::json& arguments);
    // Waits for a navigation that something done in the page started (by the last call, or
    // since it was sent): at most startWait for it to start, then until every frame has stopped
    // loading, at most loadTimeout. A new top document gets a new isolated world. Returns whether
    // anything loaded.
    bool Settle(std::chrono::milliseconds startWait, std::chrono::milliseconds loadTimeout);

    // The frame that an element expression of the world (a frame or iframe) shows: its id,
    // and the address of its document when the browser tells it.
    struct FrameIdentity {
        std::string strFrameId;
        std::optional<std::string> optAddress;
    };
    FrameIdentity IdentifyFrame(int nWorld, const std::string& strElementExpression);
    // A new isolated world in the frame; returns its id.
    int MakeWorld(const std::string& strFrameId);

    // A DevTools command of this tab (after the gathered writes); returns its result. Throws
    // ChromiumError.
    nlohmann::json Command(const std::string& strMethod, nlohmann::json params);
    // The connection the tab is attached over; throws ChromiumError once it is closed.
    DevToolsConnection& Connection();
    std::chrono::milliseconds Timeout() const noexcept { return m_timeout; }

    // A key under which one document's elements are kept in the page, unique in the tab.
    std::int64_t NewKey() noexcept { return m_nNextKey++; }

    // The engine's writes and the walk's record, as the objects report them.
    void RecordStatusText(WideString strText) { m_vecStatusTexts.push_back(std::move(strText)); }
    void RecordWrittenValue(WrittenValue value) { m_vecWrittenValues.push_back(std::move(value)); }
    // Returns the record's position.
    int RecordDocument(DocumentRecord record);
    void RecordRefusedFrame(RefusedFrame frame) { m_vecRefusedFrames.push_back(std::move(frame)); }
    void RecordFailure(const std::string& strWhat);
    void ClearWalkRecord();

    const std::vector<WideString>& StatusTexts() const noexcept { return m_vecStatusTexts; }
    const std::vector<WrittenValue>& WrittenValues() const noexcept { return m_vecWrittenValues; }
    const std::vector<DocumentRecord>& Documents() const noexcept { return m_vecDocuments; }
    const std::vector<RefusedFrame>& RefusedFrames() const noexcept { return m_vecRefusedFrames; }
    // A load that did not finish, the calls that failed, then the writes sent without waiting
    // that failed in the page.
    std::vector<std::string> Failures() const;
    // The page shown, when its load was cut short by the load timeout (at Navigate, or at a
    // Settle that waited for a new page); none when it loaded whole.
    const std::optional<UnfinishedLoad>& Unfinished() const noexcept { return m_optUnfinished; }

    // The JavaScript dialogs (alert, confirm, prompt, beforeunload) that the page opened since
    // the last call, each dismissed at once: its type and message.
    std::vector<std::string> TakeDialogs();

    // False once the tab crashed or closed, its page stopped answering (until a page opens in
    // a new tab), or the connection is gone; EndReason() then says which, in one line.
    bool IsOpen() const noexcept;
    std::string EndReason() const;
    // Detaches from the connection: every later call throws.
    void Close() noexcept { m_pConnection = nullptr; }
    std::uint64_t RoundTrips() const noexcept;

private:
    // The batch that the next write to the world joins: the last one, or a new one after it.
    WriteBatch& PendingFor(int nWorld);
    // Counts what a write added; the writes go out once they are many.
    void AddPendingBytes(std::size_t nBytes);
    nlohmann::json Call(const std::string& strMethod, nlohmann::json params);
    // The addresses of the top document's frames that have not shown their own document yet;
    // read before the load is stopped, which ends every frame's loading.
    std::vector<std::string> UnfinishedFrames(const std::string& strFrame);
    // Marks the load unfinished, with those frames, and warns of it.
    void RecordUnfinishedLoad(const std::string& strAddress, std::chrono::milliseconds loadTimeout,
                              const std::vector<std::string>& vecFrames);
    // The tab is of no further use: every later call fails with strWhy (the first reason stays)
    // until a page is opened in a new tab.
    void End(const std::string& strWhy);
    // Creates the tab, attaches to it and enables its page events.
    void OpenTab();
    // Closes the tab and opens a new one in its place.
    void ReplaceTab();
    void Send(int nWorld, const std::string& strExpression);
    void OnEvent(const nlohmann::json& message);

    DevToolsConnection* m_pConnection;
    std::chrono::milliseconds m_timeout;
    std::string m_strTarget;
    std::string m_strSession;
    int m_nTopWorld = 0;
    std::string m_strTopAddress;
    std::optional<std::filesystem::path> m_optRoot;
    std::uint64_t m_nLoadEvents = 0;
    std::vector<std::string> m_vecLoadingFrames; // frames that started loading and have not stopped
    std::uint64_t m_nLoadStarts = 0;
    std::uint64_t m_nLoadStartsBeforeCall = 0; // m_nLoadStarts as the last call was sent
    std::string m_strMainFrame;
    std::optional<std::string> m_optNavigatedTop; // the top frame's new address, once navigated
    std::optional<std::string> m_optEnd;          // why the tab is of no further use
    // Why the page did not answer a call, until the next page is opened: every call fails
    // with it at once instead of waiting again.
    std::optional<std::string> m_optNotAnswering;
    std::int64_t m_nNextKey = 1;

    // The writes not sent yet, a batch for each change of world, in order; and the latest of
    // the writes that a later one undoes, with its world.
    std::vector<WriteBatch> m_vecPending;
    std::size_t m_nPendingBytes = 0;
    std::optional<std::pair<int, std::string>> m_optPendingLatest;

    std::vector<WideString> m_vecStatusTexts;
    std::vector<WrittenValue> m_vecWrittenValues;
    std::vector<DocumentRecord> m_vecDocuments;
    std::vector<RefusedFrame> m_vecRefusedFrames;
    std::vector<std::string> m_vecFailures;
    std::vector<std::string> m_vecLoadFailures; // of the page shown, kept until the next one
    std::optional<UnfinishedLoad> m_optUnfinished;
    std::vector<std::string> m_vecDialogs; // dismissed, not yet taken
    std::uint64_t m_nDialogsDropped = 0;   // beyond the ones kept, not yet taken
};

} // namespace NavmarkChromium
