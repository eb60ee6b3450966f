// The session's page in a real, headless Chromium: every action is done in the page, on the
// element found again through the collections the scan read, from the isolated world the scan
// read its document in. Typed text and chosen options reach the page only as values passed to
// a fixed function, never as script.
#pragma once

#include "browser/chromium/chromium_browser.h"
#include "programs/shell/page_backend.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace NavmarkShell {

class ChromiumBackend : public PageBackend {
public:
    // Starts the browser; it ends, with its profile, when the backend goes. pathRoot: the root
    // folder of file pages' frames (empty: each page's own folder). Throws ChromiumError.
    ChromiumBackend(const NavmarkChromium::ChromiumOptions& options,
                    std::filesystem::path pathRoot);

    void Open(const std::string& strAddress) override;
    bool HasPage() const override { return m_bOpen; }
    PageScan Scan(const NavmarkCli::ProgressObserver& fnProgress) override;
    std::string Act(const NavmarkCli::ScannedItem& item, const Action& action) override;
    NavmarkCli::MarksReport Marks(const std::vector<NavmarkCli::ScannedItem>& vecItems,
                                  const std::filesystem::path& pathPng) override;
    void ClearLabels(const std::vector<NavmarkCli::WrittenLabel>& vecLabels) override;
    void Back() override;
    void Forward() override;
    void Reload() override;
    std::vector<HistoryEntry> History() override;
    std::vector<std::string> TakeWarnings() override;

    NavmarkChromium::ChromiumBrowser& Browser() { return m_browser; }

private:
    // Shows the history's entry nStep from the one shown; throws ShellError no_history.
    void GoInHistory(int nStep);
    // Tells of the documents of the last scan that came with an error status (404, 501, ...),
    // each navigation once.
    void CheckStatus();

    NavmarkChromium::ChromiumBrowser m_browser;
    std::filesystem::path m_pathRoot;
    bool m_bRootFixed = false; // a page was shown: m_pathRoot is what it will stay
    bool m_bOpen = false;
    std::vector<NavmarkChromium::DocumentRecord> m_vecRecords; // the last scan's documents
    std::vector<std::string> m_vecWarnings;
    // The navigations whose status was told: the document's address and time origin.
    std::set<std::pair<std::string, double>> m_setToldStatus;
};

} // namespace NavmarkShell
