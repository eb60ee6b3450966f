// The session's page in the embedded loader: links are followed between the files of the root
// folder, typed text, chosen options and check states are kept in the in-memory page, and what
// needs a live page (submitting a form, running the page's scripts, other addresses) is
// refused.
#pragma once

#include "browser/html/load_limits.h"
#include "programs/shell/page_backend.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace NavmarkShell {

class EmbeddedBackend : public PageBackend {
public:
    // pathRoot: the folder that pages and frames may read from; empty: the first page's own.
    // fnWarning receives the loader's warnings.
    EmbeddedBackend(std::filesystem::path pathRoot, NavmarkBrowser::LoadLimits limits,
                    std::function<void(const std::string&)> fnWarning);

    void Open(const std::string& strAddress) override;
    bool HasPage() const override { return m_pSite != nullptr; }
    PageScan Scan(const NavmarkCli::ProgressObserver& fnProgress) override;
    std::string Act(const NavmarkCli::ScannedItem& item, const Action& action) override;
    NavmarkCli::MarksReport Marks(const std::vector<NavmarkCli::ScannedItem>& vecItems,
                                  const std::filesystem::path& pathPng) override;
    void ClearLabels(const std::vector<NavmarkCli::WrittenLabel>& vecLabels) override;
    void Back() override;
    void Forward() override;
    void Reload() override;
    std::vector<HistoryEntry> History() override;
    bool WarnsAsItLoads() const override { return true; }

private:
    void Load(const std::filesystem::path& pathPage);
    // Shows a page that the user went to: it becomes the history's entry after the one shown,
    // in place of those that followed it.
    void Visit(const std::filesystem::path& pathPage);
    std::string Follow(const NavmarkBrowser::ElementNode& link, int nDocument);
    // The form of a form field's item, and the form at a place; null when there is none.
    const NavmarkBrowser::ElementNode* FormOf(const NavmarkCli::ScannedItem& item) const;
    const NavmarkBrowser::ElementNode* FormAt(int nDocument, int nForm) const;

    std::filesystem::path m_pathRoot;
    NavmarkBrowser::LoadLimits m_limits;
    std::function<void(const std::string&)> m_fnWarning;
    std::shared_ptr<NavmarkBrowser::LoadedSite> m_pSite;
    std::vector<std::filesystem::path> m_vecHistory; // the pages shown, oldest first
    std::size_t m_nCurrent = 0;                      // the entry shown, where there is one
};

} // namespace NavmarkShell
