// A browser window backed by a real, running Chromium: its objects implement every browser
// interface the engine uses, over the page the browser parsed, laid out and rendered.
//
//   NavmarkChromium::ChromiumBrowser browser;          // starts Chromium headless
//   browser.Open("site/index.html");                   // or "http://127.0.0.1:8000/"
//   engine.ScanIEDocument(browser.Browser().Get(), browser.Document().Get(), 100);
//
// Each document's model is read from the page in one round trip when the engine first asks
// about the document; the engine's calls are answered from it, and its writes (field values,
// status texts) are gathered and sent to the live page together, without waiting, when the
// document's objects are released or before any call that waits for the page (Evaluate,
// reading a document): the page applies them in order, so such a call finds them applied; of
// the status texts only the latest goes to the page. Use the objects from the thread that made
// the browser. The browser process ends with this object, and with the thread that made it.
#pragma once

#include "browser/chromium/browser_process.h"
#include "browser/chromium/devtools_connection.h"
#include "browser/chromium/page_marks.h"
#include "browser/chromium/page_session.h"
#include "com/com_ptr.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkChromium {

struct ChromiumOptions {
    // The browser's program: a name looked up on PATH, or a path; empty: "chromium", then
    // "chromium-browser".
    std::string strExecutable;
    // The longest wait for the browser to start or one call to be answered; a page that does
    // not answer in it (a script that runs without end) fails with ChromiumTimeout.
    std::chrono::milliseconds timeout{30'000};
    // How the messages of such a failure name the setting of timeout (a program: its option).
    std::string strTimeoutSetting = "the browser timeout";
    // The longest wait for a page and its frames to load; a page that has not finished by then
    // is stopped and scanned as it stands, and Failures() says so.
    std::chrono::milliseconds loadTimeout{30'000};
    // Passed to the browser after the standard arguments.
    std::vector<std::string> vecExtraArguments;
};

class ChromiumBrowser {
public:
    // Starts the browser; throws ChromiumError when none is found or it fails to start.
    explicit ChromiumBrowser(const ChromiumOptions& options = {});
    ~ChromiumBrowser();
    ChromiumBrowser(const ChromiumBrowser&) = delete;
    ChromiumBrowser& operator=(const ChromiumBrowser&) = delete;

    // Shows a page: an http: or https: address, a file: address, or the path of a file. The
    // frames of a file page may show files in pathRoot (empty: the page's own folder) as of
    // one origin with it. A tab whose renderer crashed or whose page stopped answering is
    // replaced by a new one. Throws ChromiumError when the page cannot be opened.
    void Open(const std::string& strPage, const std::filesystem::path& pathRoot = {});

    // A new reference to the browser object, and to a new object for the top document (each
    // one reads the page afresh) that also clears the walk record below.
    NavmarkEngine::ComPtr<IUnknown> Browser() const;
    NavmarkEngine::ComPtr<IUnknown> Document();

    // What the objects saw and did since the last Document(): the status texts shown, the
    // values written into fields, the addresses of the documents read in the order they were
    // read, the frames that refused their document, and the browser calls that failed.
    const std::vector<WideString>& StatusTexts() const { return m_pSession->StatusTexts(); }
    const std::vector<WrittenValue>& WrittenValues() const { return m_pSession->WrittenValues(); }
    const std::vector<DocumentRecord>& Documents() const { return m_pSession->Documents(); }
    const std::vector<RefusedFrame>& RefusedFrames() const { return m_pSession->RefusedFrames(); }
    std::vector<std::string> Failures() const { return m_pSession->Failures(); }
    // The page shown, when the load timeout cut its load short; none when it loaded whole.
    const std::optional<UnfinishedLoad>& Unfinished() const { return m_pSession->Unfinished(); }

    // Evaluates an expression in the top document's own world and returns its value as JSON
    // (null for undefined). Throws ChromiumError.
    nlohmann::json Evaluate(const std::string& strExpression);

    // A picture of the page with the number of every target (items of the last scan) drawn
    // at its place; the page is left as it was (see page_marks.h). Throws ChromiumError.
    PageMarks Marks(const std::vector<MarkTarget>& vecTargets) {
        return DrawPageMarks(*m_pSession, vecTargets);
    }
    // Calls a function in an isolated world of the page (a document record's nWorld) with the
    // arguments passed as values, never as script text; returns its result (null for
    // undefined). Throws ChromiumError.
    nlohmann::json CallFunction(int nWorld, const std::string& strFunction,
                                const nlohmann::json& arguments);
    // Waits for what an action in the page started to load: at most startWait for it to start,
    // then within the load timeout; a new top document is then the page shown. Returns whether
    // anything loaded.
    bool Settle(std::chrono::milliseconds startWait);
    // A DevTools command of the page's tab (Page.getNavigationHistory, ...); returns its
    // result. Throws ChromiumError.
    nlohmann::json Command(const std::string& strMethod, nlohmann::json params) {
        return m_pSession->Command(strMethod, std::move(params));
    }
    // The JavaScript dialogs the page opened since the last call; each was dismissed at once.
    std::vector<std::string> TakeDialogs() { return m_pSession->TakeDialogs(); }
    // The isolated world of the top document.
    int TopWorld() const { return m_pSession->TopWorld(); }

    // The address of the page shown and, for a file page, the root folder of its frames.
    const std::string& Address() const { return m_pSession->TopAddress(); }
    const std::optional<std::filesystem::path>& Root() const { return m_pSession->Root(); }
    // The browser's product and version, its process and its profile folder.
    const std::string& Product() const { return m_strProduct; }
    pid_t ProcessId() const { return m_pProcess->Pid(); }
    const std::filesystem::path& ProfileFolder() const { return m_pProcess->Folder(); }
    // False once the browser has ended, or the page's renderer has crashed or the page has
    // stopped answering (until Open shows a page, in a new tab); then why, in one line ("the
    // browser ended (signal 9)", "the page's renderer crashed", "the page did not answer in 30 s
    // (...)").
    bool IsConnected() const { return m_pSession->IsOpen(); }
    std::string WhyDisconnected() const { return m_pSession->EndReason(); }
    // DevTools calls answered so far.
    std::uint64_t RoundTrips() const { return m_pSession->RoundTrips(); }

private:
    ChromiumOptions m_options;
    std::unique_ptr<BrowserProcess> m_pProcess;
    std::unique_ptr<DevToolsConnection> m_pConnection;
    std::shared_ptr<PageSession> m_pSession;
    std::string m_strProduct;
};

} // namespace NavmarkChromium
