// What the session needs of a browser: open a page, scan it, act on one of its items, go back
// and reload. The embedded loader and the Chromium-backed browser implement it.
#pragma once

#include "com/item_rules.h"
#include "programs/common/page_scan.h"
#include "programs/common/scan_result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkShell {

// One scan of the page shown: the documents it entered and the items it gave.
struct PageScan {
    NavmarkCli::ScanResult result;
};

// One entry of the session history, as a browser keeps it: a page, or the same page after a
// frame of it showed another document.
struct HistoryEntry {
    std::string strAddress; // the top document's address
    std::string strTitle;
    bool bCurrent = false; // the entry shown
};

enum class ActionKind { Follow, Press, Check, Uncheck, Choose, Select, Type };

struct Action {
    ActionKind kind = ActionKind::Follow;
    std::string strText;          // Type: the text; Select: the option's text
    std::optional<int> optOption; // Select: the option's position among the options
};

class PageBackend {
public:
    virtual ~PageBackend() = default;

    // Shows the page at the address (a file, or a web address where the browser shows them).
    // Throws ShellError or the browser's own error.
    virtual void Open(const std::string& strAddress) = 0;
    virtual bool HasPage() const = 0;
    // Scans the page as it stands now.
    virtual PageScan Scan(const NavmarkCli::ProgressObserver& fnProgress) = 0;
    // Acts on the element that the item of the last scan stands for, found again by its
    // document, main and sub index and kind through the collections the scan used; returns
    // what was done, in one line. Throws ShellError when the element is not there as the item
    // says, or when the action cannot be done here.
    virtual std::string Act(const NavmarkCli::ScannedItem& item, const Action& action) = 0;
    // Draws the numbers of the items of the last scan over a picture of the page and writes it
    // as a PNG file. Throws ShellError where the browser shows no layout (needs_live_page).
    virtual NavmarkCli::MarksReport Marks(const std::vector<NavmarkCli::ScannedItem>& vecItems,
                                          const std::filesystem::path& pathPng) = 0;
    // Empties every text box that still holds only a label that a scan wrote into it
    // (vecLabels: the labels the scans wrote since the page was shown), so that no label
    // reaches a server; called before an action submits a form or leaves the page.
    virtual void ClearLabels(const std::vector<NavmarkCli::WrittenLabel>& vecLabels) = 0;
    // The entry of the history before or after the one shown (throws ShellError no_history
    // where there is none), and the page shown read again.
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual void Reload() = 0;

    // The history's entries, oldest first.
    virtual std::vector<HistoryEntry> History() = 0;

    // What the session should tell since it last asked: a browser that ended and was started
    // again, a dialog the page opened, a document that came with an error status.
    virtual std::vector<std::string> TakeWarnings() { return {}; }
    // Whether the scan's own warnings have been told as the page loaded (the embedded loader
    // tells them at once); otherwise the session shows them with the list.
    virtual bool WarnsAsItLoads() const { return false; }
    // Called while the session waits for input, at least every 100 ms: a browser that ended
    // is reaped here.
    virtual void Idle() {}

    // Which items the scans give and the actions find (default: classic).
    void SetItemSet(NavmarkItems::ItemSet itemSet) { m_itemSet = itemSet; }
    NavmarkItems::ItemSet ItemSetShown() const { return m_itemSet; }

protected:
    NavmarkItems::ItemSet m_itemSet = NavmarkItems::ItemSet::Classic;
};

} // namespace NavmarkShell
