// The session's live browser, started again when it ends: a browser that ended (killed, or
// crashed) is reaped as soon as the session sees it, the session is told, and the next
// command that needs a browser starts a new one and opens the page again at its last address.
#pragma once

#include "programs/shell/chromium_backend.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkShell {

class RestartingBackend : public PageBackend {
public:
    // Starts the first browser; throws ChromiumError when it cannot start.
    RestartingBackend(NavmarkChromium::ChromiumOptions options, std::filesystem::path pathRoot);

    void Open(const std::string& strAddress) override;
    bool HasPage() const override;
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
    void Idle() override;

    // The browser now running, if any (none between its end and the next command).
    ChromiumBackend* Current() { return m_pBackend.get(); }

private:
    // The browser to use: a new one when the last has ended, showing the page again where
    // bReopen and a page was shown.
    ChromiumBackend& Live(bool bReopen = true);
    // Reaps the browser when it has ended, and says so; true when it had.
    bool ReapIfEnded();
    // Carries out fn on the live browser; a browser that ends during it is reaped at once.
    template <typename Function>
    auto Run(Function fn, bool bReopen = true);

    NavmarkChromium::ChromiumOptions m_options;
    std::filesystem::path m_pathRoot;
    std::unique_ptr<ChromiumBackend> m_pBackend;
    std::optional<std::string> m_optAddress; // the page last shown
    std::vector<std::string> m_vecWarnings;
};

} // namespace NavmarkShell
