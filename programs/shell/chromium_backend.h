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
    void Reload() override;

    NavmarkChromium::ChromiumBrowser& Browser() { return m_browser; }

private:
    NavmarkChromium::ChromiumBrowser m_browser;
    std::filesystem::path m_pathRoot;
    bool m_bOpen = false;
    std::vector<NavmarkChromium::DocumentRecord> m_vecRecords; // the last scan's documents
};

} // namespace NavmarkShell
