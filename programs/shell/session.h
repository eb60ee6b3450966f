// A session over one page: it keeps the numbered list last shown, and acts on an item only
// while the page still holds that item as shown; otherwise it refuses and shows the new list.
#pragma once

#include "programs/shell/page_backend.h"
#include "programs/shell/shell_command.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace NavmarkShell {

// An item that a rescan found added, removed or changed, against the list shown before.
struct ItemChange {
    enum class What { Added, Removed, Changed };
    What what = What::Changed;
    NavmarkCli::ScannedItem item;
    std::string strWas;             // Changed: the text before
    NavmarkCli::ItemState stateWas; // Changed: the state before
};

struct Answer {
    struct Error {
        std::string strCode;
        std::string strMessage;
    };
    std::optional<Error> optError;
    std::string strMessage;
    // The scan shown: the whole list with bWholeList, else the items chosen (list KIND, find).
    std::optional<PageScan> optScan;
    bool bWholeList = false;
    bool bChosenItems = false; // list KIND or find: vecItems are the items chosen
    std::vector<NavmarkCli::ScannedItem> vecItems;
    std::vector<ItemChange> vecChanges;
    std::optional<NavmarkCli::MarksReport> optMarks;     // marks: the picture written
    std::optional<std::vector<HistoryEntry>> optHistory; // history: its entries
    // What the browser told since the last answer (see PageBackend::TakeWarnings), and whether
    // the scan's own warnings are to be shown with the list (not told as the page loaded).
    std::vector<std::string> vecWarnings;
    bool bShowScanWarnings = false;
    // list: the kinds and the last number asked for, so that a list cut to the screen can say
    // how to see the rest.
    std::vector<NavmarkIEHelper::LinkKind> vecListKinds;
    std::optional<int> optListTo;
    bool bQuit = false;
};

class Session {
public:
    // fnProgress is told of every scan's progress (a terminal's bar).
    Session(PageBackend& backend, NavmarkCli::ProgressObserver fnProgress);

    // Carries out the command; every failure is an answer with an error, none is thrown but
    // running out of memory.
    Answer Execute(const Command& command);
    // Lets the browser look after itself while the session waits for input.
    void Idle() { m_backend.Idle(); }

    // The scan whose numbers were shown last, when a page is open.
    const std::optional<PageScan>& Current() const noexcept { return m_optCurrent; }

private:
    Answer Act(const Command& command);
    Answer Marks(const Command& command);
    Answer Run(const Command& command);
    Answer List(const Command& command) const;
    Answer ShowNewPage(std::string strMessage);
    PageScan Rescan();
    // The labels written into the documents that the scan shows, at their places there.
    std::vector<NavmarkCli::WrittenLabel> LabelsIn(const PageScan& scan) const;
    const NavmarkCli::ScannedItem& ItemNumbered(int nItem) const;

    PageBackend& m_backend;
    NavmarkCli::ProgressObserver m_fnProgress;
    std::optional<PageScan> m_optCurrent;
    // The labels that the scans of the session wrote: document address, form, element, label
    // (a field keeps a label it was given while it holds no other value).
    std::set<std::tuple<std::string, int, int, std::string>> m_setLabels;
};

// The changes from one scan to the next, item by item in list order.
std::vector<ItemChange> CompareScans(const PageScan& before, const PageScan& after);

} // namespace NavmarkShell
