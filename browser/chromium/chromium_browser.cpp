/*
 * Runs one Chromium process and turns the caller's requests into work on its page. Three layers
 * are stacked: the process, the DevTools connection over the process's descriptor, and a page
 * session that sends its commands through that connection. Open decides whether the given text is
 * an address or a file path and settles the root folder before the session navigates; Document
 * needs a page opened first. The session is shared with the COM objects handed out, so the
 * destructor closes it explicitly and then takes the layers down from the top.
 */
#include "browser/chromium/chromium_browser.h"

#include "browser/chromium/chromium_error.h"
#include "browser/chromium/document_state.h"
#include "browser/chromium/file_address.h"
#include "browser/chromium/objects.h"
#include "browser/text/ascii.h"

#include <system_error>

using NavmarkEngine::ComPtr;

namespace NavmarkChromium {

namespace {

// Used twice in the destructor, once for sending the close command and once for the exit, so
// teardown can spend about 4 s before the kill.
constexpr std::chrono::milliseconds kCloseGrace{2'000};
constexpr std::chrono::milliseconds kEndGrace{1'000};

bool HasScheme(const std::string& strPage, std::string_view strScheme) {
    if (strPage.size() <= strScheme.size() || strPage[strScheme.size()] != ':') {
        return false;
    }
    for (std::size_t i = 0; i < strScheme.size(); ++i) {
        const char c = strPage[i];
        if (NavmarkBrowser::AsciiLowerChar(c) != strScheme[i]) {
            return false;
        }
    }
    return true;
}

bool LooksLikeAddress(const std::string& strPage) {
    const std::size_t nColon = strPage.find(':');
    if (nColon == std::string::npos || nColon < 2) {
        return false;
    }
    for (std::size_t i = 0; i < nColon; ++i) {
        const char c = strPage[i];
        const bool bLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!bLetter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) {
            return false;
        }
    }
    return strPage.compare(nColon, 3, "://") == 0 || HasScheme(strPage, "file");
}

} // namespace

// The process must be declared before the connection, whose initializer reads its descriptor. If
// the body throws, the destructor does not run, and the members are destroyed in reverse order,
// connection first.
ChromiumBrowser::ChromiumBrowser(const ChromiumOptions& options)
    : m_options(options), m_pProcess(std::make_unique<BrowserProcess>(
                              BrowserLaunch{options.strExecutable, options.vecExtraArguments})),
      m_pConnection(std::make_unique<DevToolsConnection>(m_pProcess->ConnectionFd())) {
    m_pConnection->SetTimeoutSetting(m_options.strTimeoutSetting);
    m_pConnection->SetEndDescription([pProcess = m_pProcess.get()] {
        // The connection closes as the process ends; its status follows a moment later.
        pProcess->WaitForExit(kEndGrace);
        const std::string strExit = pProcess->DescribeExit();
        return strExit == "running" ? std::string("the browser closed its DevTools connection")
                                    : "the browser ended (" + strExit + ")";
    });
    try {
        // This first call doubles as the start check: it returns once the browser answers, or
        // throws.
        m_strProduct =
            m_pConnection
                ->Call("Browser.getVersion", nlohmann::json::object(), "", m_options.timeout)
                .value("product", std::string("unknown"));
    } catch (const ChromiumError& error) {
        // A browser that ended says how; one that runs on, why it was given up.
        const bool bEnded = m_pProcess->WaitForExit(std::chrono::milliseconds(500));
        const std::string strOutput = m_pProcess->ErrorOutputTail(3);
        throw ChromiumError("the browser " + m_pProcess->Executable().string() +
                            " failed to start (" + m_pProcess->DescribeExit() + ")" +
                            (bEnded ? std::string() : std::string(": ") + error.what()) +
                            (strOutput.empty() ? "" : "; it said: " + strOutput));
    }
    m_pSession = std::make_shared<PageSession>(*m_pConnection, m_options.timeout);
}

ChromiumBrowser::~ChromiumBrowser() {
    if (m_pSession) {
        // COM objects may still hold the session, so dropping our pointer alone might not end it.
        m_pSession->Close();
    }
    m_pConnection->SetEventHandler(nullptr);
    if (m_pConnection->IsOpen()) {
        try {
            // Lets the browser end its own children before the group is killed.
            m_pConnection->Post("Browser.close", nlohmann::json::object(), "", kCloseGrace);
            m_pProcess->WaitForExit(kCloseGrace);
        } catch (const std::exception&) {
            // Killed below all the same.
        }
    }
    // The connection borrows the process's descriptor and its end description points at the
    // process, so it has to go first.
    m_pConnection.reset();
    m_pProcess->Kill();
}

void ChromiumBrowser::Open(const std::string& strPage, const std::filesystem::path& pathRoot) {
    std::string strAddress;
    std::filesystem::path pathFileRoot;
    if (LooksLikeAddress(strPage)) {
        if (!HasScheme(strPage, "http") && !HasScheme(strPage, "https") &&
            !HasScheme(strPage, "file")) {
            throw ChromiumError("cannot open " + strPage +
                                ": only http:, https: and file: addresses and files are shown");
        }
        strAddress = strPage;
        if (const auto optPath = FilePathOf(strPage)) {
            pathFileRoot = pathRoot.empty() ? optPath->parent_path() : pathRoot;
        }
    } else {
        std::error_code error;
        // Resolves links and relative parts, so the folder check below judges the real file. A
        // missing file sets error, and the test after it then stops without overwriting the
        // message.
        const std::filesystem::path pathPage = std::filesystem::canonical(strPage, error);
        if (error || !std::filesystem::is_regular_file(pathPage, error)) {
            throw ChromiumError("cannot open " + strPage + ": " +
                                (error ? error.message() : std::string("not a file")));
        }
        strAddress = FileAddressOf(pathPage);
        pathFileRoot = pathRoot.empty() ? pathPage.parent_path() : pathRoot;
        if (!IsInsideFolder(pathPage, pathFileRoot)) {
            throw ChromiumError("cannot open " + strPage + ": it lies outside the root folder " +
                                pathFileRoot.string());
        }
    }
    m_pSession->Navigate(strAddress, pathFileRoot, m_options.loadTimeout);
}

ComPtr<IUnknown> ChromiumBrowser::Browser() const {
    IWebBrowser2* pBrowser = NewBrowserObject(m_pSession);
    return ComPtr<IUnknown>::Adopt(pBrowser);
}

ComPtr<IUnknown> ChromiumBrowser::Document() {
    if (m_pSession->TopWorld() == 0) {
        throw ChromiumError("no page is open");
    }
    // Cleared before the new document state exists, so what that state records belongs to the new
    // walk.
    m_pSession->ClearWalkRecord();
    IHTMLDocument2* pDocument = NewDocumentObject(std::make_shared<DocumentState>(
        m_pSession, m_pSession->TopWorld(), DocumentLocator::Own(), -1));
    return ComPtr<IUnknown>::Adopt(pDocument);
}

nlohmann::json ChromiumBrowser::CallFunction(int nWorld, const std::string& strFunction,
                                             const nlohmann::json& arguments) {
    return m_pSession->CallFunction(nWorld, strFunction, arguments);
}

bool ChromiumBrowser::Settle(std::chrono::milliseconds startWait) {
    return m_pSession->Settle(startWait, m_options.loadTimeout);
}

nlohmann::json ChromiumBrowser::Evaluate(const std::string& strExpression) {
    // The inner parentheses keep the text one argument: "1, 2" yields 2 instead of passing 2 as a
    // second argument to stringify, and "{a: 1}" reads as an object.
    return m_pSession->Evaluate(0, "JSON.stringify((" + strExpression + "))");
}

} // namespace NavmarkChromium
