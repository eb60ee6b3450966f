/*
 * Carries out a session's commands against a PageBackend and turns results and failures, except
 * running out of memory, into an Answer. Execute calls Run, which dispatches the command, then
 * puts the backend's warnings in front of the answer's own. Two things last between commands:
 * m_optCurrent, the scan that item numbers refer to, and m_setLabels, the labels that scans wrote
 * into text boxes. Act and Marks scan the page again first and go ahead only while the numbers
 * still mean the same items; otherwise they answer "stale" with the new list.
 */
#include "programs/shell/session.h"

#include "browser/chromium/chromium_error.h"
#include "browser/text/ascii.h"
#include "facade/link_kind_name.h"
#include "programs/common/safe_file.h"
#include "programs/shell/shell_error.h"

#include <algorithm>
#include <climits>
#include <new>

namespace NavmarkShell {

namespace {

using NavmarkCli::ScannedItem;
using NavmarkIEHelper::LinkKind;

// Compares kind, position in the page and text, but not the state: a box ticked since the last
// scan is still the same item. CompareScans therefore checks the state itself.
bool SameItem(const ScannedItem& a, const ScannedItem& b) {
    return a.kind == b.kind && a.nDocIndex == b.nDocIndex && a.nMainIndex == b.nMainIndex &&
           a.nSubIndex == b.nSubIndex && a.strText == b.strText;
}

// A label that the scan writes into an empty text box: "str_" and a letter.
bool IsLabel(const std::string& strText) {
    // The size test comes first, which keeps strText[4] within the string. "str_b" passes; "str_",
    // "str_ab" and "str_B" do not.
    return strText.size() == 5 && strText.starts_with("str_") && strText[4] >= 'a' &&
           strText[4] <= 'z';
}

// The item shown is still the page's: the same, or a text box that the scans labelled each in
// turn (a box whose value the browser does not keep gets the next free label at each scan).
bool StillThere(const ScannedItem& now, const ScannedItem& given) {
    if (SameItem(now, given)) {
        return true;
    }
    // With the text made equal, SameItem is left to compare kind and indexes. A box shown as
    // "str_a" and now holding "str_c" still matches; one that now holds "hello" does not, since
    // that is no label.
    ScannedItem relabelled = now;
    relabelled.strText = given.strText;
    return given.kind == LinkKind::TextBox && IsLabel(now.strText) && IsLabel(given.strText) &&
           SameItem(relabelled, given);
}

// A document number is a position in this scan's own document list; one outside it, negative
// included, gives an empty address instead of a bad access.
std::string DocumentAddress(const PageScan& scan, int nDocument) {
    const auto& vecDocuments = scan.result.vecDocuments;
    return nDocument >= 0 && static_cast<std::size_t>(nDocument) < vecDocuments.size()
               ? vecDocuments[static_cast<std::size_t>(nDocument)].strAddress
               : std::string();
}

// The documents' addresses: when one differs, a page or frame shows another document.
std::vector<std::string> Addresses(const PageScan& scan) {
    // The order of the scan is kept, so comparing two of these lists also notices a frame added,
    // removed or moved.
    std::vector<std::string> vecAddresses;
    for (const auto& document : scan.result.vecDocuments) {
        vecAddresses.push_back(document.strAddress);
    }
    return vecAddresses;
}

std::string Describe(const ScannedItem& item) {
    return std::to_string(item.nIndex) + " (" +
           std::string(NavmarkIEHelper::LinkKindName(item.kind)) + " \"" + item.strText + "\")";
}

// The kinds each action applies to.
bool Fits(ActionKind action, LinkKind kind) {
    switch (action) {
    case ActionKind::Follow:
        return kind == LinkKind::Link || kind == LinkKind::Ref;
    case ActionKind::Press:
        return kind == LinkKind::Button || kind == LinkKind::Image;
    case ActionKind::Check:
    case ActionKind::Uncheck:
        return kind == LinkKind::CheckBox;
    case ActionKind::Choose:
        return kind == LinkKind::RadioButton;
    case ActionKind::Select:
        return kind == LinkKind::ComboBox;
    case ActionKind::Type:
        return kind == LinkKind::TextBox;
    }
    return false;
}

std::string_view FittingKinds(ActionKind action) {
    switch (action) {
    case ActionKind::Follow:
        return "a Link or a Ref";
    case ActionKind::Press:
        return "a Button or an Image";
    case ActionKind::Check:
    case ActionKind::Uncheck:
        return "a CheckBox";
    case ActionKind::Choose:
        return "a RadioButton";
    case ActionKind::Select:
        return "a ComboBox";
    case ActionKind::Type:
        return "a TextBox";
    }
    return "";
}

std::string Folded(std::string_view str) {
    return NavmarkBrowser::AsciiLower(str);
}

Answer Failed(std::string strCode, std::string strMessage) {
    Answer answer;
    answer.optError = Answer::Error{std::move(strCode), std::move(strMessage)};
    return answer;
}

} // namespace

// Compares by position in the list, not by searching for moved items. If X comes in before A and
// B, the lists A, B and X, A, B give two Changed entries (X where A was, A where B was) and one
// Added entry (B). An item that vanishes from the middle likewise shows as changes followed by a
// Removed entry at the end.
std::vector<ItemChange> CompareScans(const PageScan& before, const PageScan& after) {
    std::vector<ItemChange> vecChanges;
    const auto& vecBefore = before.result.report.vecItems;
    const auto& vecAfter = after.result.report.vecItems;
    const std::size_t nCommon = std::min(vecBefore.size(), vecAfter.size());
    for (std::size_t i = 0; i < nCommon; ++i) {
        if (!SameItem(vecBefore[i], vecAfter[i]) || vecBefore[i].state != vecAfter[i].state) {
            vecChanges.push_back(
                {ItemChange::What::Changed, vecAfter[i], vecBefore[i].strText, vecBefore[i].state});
        }
    }
    // At most one of the two loops below has work to do, since nCommon is the length of the
    // shorter list.
    for (std::size_t i = nCommon; i < vecAfter.size(); ++i) {
        vecChanges.push_back({ItemChange::What::Added, vecAfter[i], {}, {}});
    }
    for (std::size_t i = nCommon; i < vecBefore.size(); ++i) {
        vecChanges.push_back({ItemChange::What::Removed, vecBefore[i], {}, {}});
    }
    return vecChanges;
}

Session::Session(PageBackend& backend, NavmarkCli::ProgressObserver fnProgress)
    : m_backend(backend), m_fnProgress(std::move(fnProgress)) {}

// Leaves m_optCurrent alone, so that callers can compare the new scan with the one shown before
// they replace it.
PageScan Session::Rescan() {
    PageScan scan = m_backend.Scan(m_fnProgress);
    // Every label a scan wrote, by its document's address: a page shown again (back, or
    // restored by the browser) may still hold labels that a scan wrote into it before.
    for (const NavmarkCli::WrittenLabel& label : scan.result.report.vecLabels) {
        // Keyed by address and not by document number, because a number has meaning only within
        // its own scan. The set takes the same label at the same place once.
        m_setLabels.emplace(DocumentAddress(scan, label.nDocIndex), label.nFormIndex,
                            label.nElementIndex, label.strLabel);
    }
    return scan;
}

// Turns the remembered labels back into ones the backend can find: the address picks the entries,
// and the document number comes from the given scan. Two frames showing the same address both get
// that address's labels.
std::vector<NavmarkCli::WrittenLabel> Session::LabelsIn(const PageScan& scan) const {
    std::vector<NavmarkCli::WrittenLabel> vecLabels;
    for (const auto& document : scan.result.vecDocuments) {
        // INT_MIN sorts before any stored index, so the search lands on the address's first entry.
        // Entries of one address are adjacent in the set, and the walk ends at the first other
        // address.
        const auto itFirst = m_setLabels.lower_bound({document.strAddress, INT_MIN, INT_MIN, ""});
        for (auto it = itFirst; it != m_setLabels.end() && std::get<0>(*it) == document.strAddress;
             ++it) {
            vecLabels.push_back(
                {document.nDocIndex, std::get<1>(*it), std::get<2>(*it), std::get<3>(*it)});
        }
    }
    return vecLabels;
}

// Needs m_optCurrent to be set, which Run checks before it dispatches. The reference points into
// that scan and ends with it.
const ScannedItem& Session::ItemNumbered(int nItem) const {
    const auto& vecItems = m_optCurrent->result.report.vecItems;
    // The negative case is tested before the cast, which would turn -1 into a huge number.
    if (nItem < 0 || static_cast<std::size_t>(nItem) >= vecItems.size()) {
        throw ShellError("no_item", "there is no item " + std::to_string(nItem) +
                                        " (the list has " + std::to_string(vecItems.size()) +
                                        " items)");
    }
    return vecItems[static_cast<std::size_t>(nItem)];
}

// Called after the backend has moved to another page or loaded it again: old and new numbers
// cannot be compared, so the answer holds a whole list instead of changes.
Answer Session::ShowNewPage(std::string strMessage) {
    Answer answer;
    m_optCurrent = Rescan();
    answer.strMessage = std::move(strMessage);
    answer.optScan = m_optCurrent;
    answer.bWholeList = true;
    return answer;
}

// The warnings are taken after Run, so those caused by the command itself come with its answer,
// also when it failed, since Run returns failures as answers.
Answer Session::Execute(const Command& command) {
    Answer answer = Run(command);
    std::vector<std::string> vecWarnings = m_backend.TakeWarnings();
    answer.vecWarnings.insert(answer.vecWarnings.begin(), vecWarnings.begin(), vecWarnings.end());
    answer.bShowScanWarnings = answer.optScan && answer.bWholeList && !m_backend.WarnsAsItLoads();
    return answer;
}

// Reads the stored scan without scanning again, so the numbers given stay those that Act will
// check against.
Answer Session::List(const Command& command) const {
    Answer answer;
    answer.optScan = m_optCurrent;
    const bool bRange = command.optFrom || command.optTo;
    // Find never counts as a whole list, even where its text matches all the items.
    answer.bWholeList = command.kind == CommandKind::List && command.vecKinds.empty() && !bRange;
    answer.bChosenItems = !answer.bWholeList;
    if (command.kind == CommandKind::List) {
        answer.vecListKinds = command.vecKinds;
        answer.optListTo = command.optTo;
    }
    const std::string strFolded = Folded(command.strArgument);
    const auto& vecItems = m_optCurrent->result.report.vecItems;
    if (answer.bWholeList) {
        return answer;
    }
    std::size_t nFrom = 0;
    std::size_t nTo = vecItems.size();
    if (command.kind == CommandKind::List && bRange) {
        // Both ends are included and cut to the list. With 20 items, 5 to 7 gives nFrom 5 and nTo
        // 8, so items 5, 6 and 7; from 50 gives nFrom 20 and an empty loop, as does 7 to 3.
        nFrom = std::min(vecItems.size(), static_cast<std::size_t>(command.optFrom.value_or(0)));
        if (command.optTo) {
            nTo = std::min(nTo, static_cast<std::size_t>(*command.optTo) + 1);
        }
    }
    for (std::size_t i = nFrom; i < nTo; ++i) {
        const ScannedItem& item = vecItems[i];
        // List filters by kind, where no kinds given lets all of them through; Find looks for its
        // text anywhere in the item's text, ignoring ASCII case.
        const bool bShown = command.kind == CommandKind::List
                                ? command.vecKinds.empty() ||
                                      std::find(command.vecKinds.begin(), command.vecKinds.end(),
                                                item.kind) != command.vecKinds.end()
                                : Folded(item.strText).find(strFolded) != std::string::npos;
        if (bShown) {
            answer.vecItems.push_back(item);
        }
    }
    if (answer.vecItems.empty()) {
        answer.strMessage =
            bRange && nFrom >= vecItems.size()
                ? "no item found (the list has " + std::to_string(vecItems.size()) + " items)"
                : "no item found";
    }
    return answer;
}

// Help, Quit and Open come before the page check because they work with no page open. Errors
// thrown by the helpers are caught here and become the answer's code and message, so the session
// can go on.
Answer Session::Run(const Command& command) {
    try {
        if (command.kind == CommandKind::Help) {
            Answer answer;
            answer.strMessage = HelpText();
            return answer;
        }
        if (command.kind == CommandKind::Quit) {
            Answer answer;
            answer.bQuit = true;
            return answer;
        }
        if (command.kind == CommandKind::Open) {
            // A page that cannot be opened leaves the one shown, where the browser keeps it.
            try {
                m_backend.Open(command.strArgument);
            } catch (...) {
                // Without a page the old list would offer numbers that stand for nothing; dropping
                // it makes later commands answer no_page.
                if (!m_backend.HasPage()) {
                    m_optCurrent.reset();
                }
                throw;
            }
            return ShowNewPage("opened " + command.strArgument);
        }
        // Both are needed: the backend may have lost its page, and a first page that opened but
        // could not be scanned leaves no list.
        if (!m_optCurrent || !m_backend.HasPage()) {
            throw ShellError("no_page", "no page is open (open FILE or ADDRESS first)");
        }
        switch (command.kind) {
        case CommandKind::List:
        case CommandKind::Find:
            return List(command);
        // A backend that cannot go back throws before ShowNewPage runs, so the list shown stays
        // current. Forward and Reload work the same way.
        case CommandKind::Back:
            m_backend.Back();
            return ShowNewPage("back");
        case CommandKind::Forward:
            m_backend.Forward();
            return ShowNewPage("forward");
        case CommandKind::History: {
            Answer answer;
            answer.optHistory = m_backend.History();
            return answer;
        }
        case CommandKind::Reload:
            m_backend.Reload();
            return ShowNewPage("reloaded");
        case CommandKind::Act:
            return Act(command);
        case CommandKind::Marks:
            return Marks(command);
        default:
            break;
        }
        throw ShellError("bad_request", "the command cannot be carried out");
    } catch (const ShellError& error) {
        return Failed(error.Code(), error.what());
    } catch (const NavmarkBrowser::LoadError& error) {
        return Failed("load_failed", error.what());
    } catch (const NavmarkChromium::ChromiumError& error) {
        return Failed("browser_failed", error.what());
    } catch (const NavmarkCli::WriteError& error) {
        return Failed("write_failed", error.what());
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so it must be caught before the general handler to
        // pass on to the caller.
        throw;
    } catch (const std::exception& error) {
        return Failed("failed", error.what());
    }
}

Answer Session::Marks(const Command& command) {
    // The picture is of the page as it is now; its numbers must be those shown.
    PageScan now = Rescan();
    const auto& vecShown = m_optCurrent->result.report.vecItems;
    const auto& vecNow = now.result.report.vecItems;
    // The sizes are compared before std::equal, which reads vecShown for as many items as vecNow
    // has. Unlike Act, which checks one item, a picture numbers all of them, so the whole list and
    // all document addresses must match.
    const bool bSame = Addresses(now) == Addresses(*m_optCurrent) &&
                       vecNow.size() == vecShown.size() &&
                       std::equal(vecNow.begin(), vecNow.end(), vecShown.begin(), StillThere);
    if (!bSame) {
        m_optCurrent = std::move(now);
        Answer answer = Failed("stale", "the page changed since its list was shown; no picture "
                                        "was written. The new list:");
        answer.optScan = m_optCurrent;
        answer.bWholeList = true;
        return answer;
    }
    // The fresh scan becomes current before the drawing, so the items handed over are those of the
    // backend's last scan, with any renewed labels.
    m_optCurrent = std::move(now);
    Answer answer;
    answer.optScan = m_optCurrent;
    answer.optMarks = m_backend.Marks(m_optCurrent->result.report.vecItems, command.strArgument);
    answer.strMessage = "marks written to " + command.strArgument + ": " +
                        std::to_string(answer.optMarks->vecBadges.size()) + " badges, " +
                        std::to_string(answer.optMarks->vecUnmarked.size()) +
                        " items without a box";
    return answer;
}

Answer Session::Act(const Command& command) {
    // A copy, not a reference: the stale path below replaces m_optCurrent and then still describes
    // this item.
    const ScannedItem given = ItemNumbered(command.nItem);
    // Checked before the new scan, so a command of the wrong kind leaves the page untouched.
    if (!Fits(command.action.kind, given.kind)) {
        throw ShellError("wrong_kind", "item " + Describe(given) + " is not " +
                                           std::string(FittingKinds(command.action.kind)));
    }
    // The page may have changed since its numbers were shown: the item must still be there,
    // the same, in the same document.
    PageScan now = Rescan();
    const auto& vecNow = now.result.report.vecItems;
    // The length test guards the index after it. Changes elsewhere in the page do not stop the
    // action, but the item's document must have the same address, since another page could hold a
    // matching item at the same place.
    const bool bSame =
        static_cast<std::size_t>(given.nIndex) < vecNow.size() &&
        StillThere(vecNow[static_cast<std::size_t>(given.nIndex)], given) &&
        DocumentAddress(now, given.nDocIndex) == DocumentAddress(*m_optCurrent, given.nDocIndex);
    if (!bSame) {
        m_optCurrent = std::move(now);
        Answer answer =
            Failed("stale", "the page changed since its list was shown: item " + Describe(given) +
                                " is no longer there as shown; nothing was done. The new list:");
        answer.optScan = m_optCurrent;
        answer.bWholeList = true;
        return answer;
    }
    // The new scan's item is used, because the backend finds elements by its last scan and a label
    // may have changed since the list was shown. It refers into now, which must not be moved
    // before Act returns.
    const ScannedItem& item = vecNow[static_cast<std::size_t>(given.nIndex)];
    std::string strDone;
    try {
        // No label that the scan wrote reaches a server or stays behind in a page left.
        if (command.action.kind == ActionKind::Press || command.action.kind == ActionKind::Follow) {
            // Labels of earlier scans are included, as a page come back to may still hold them.
            // The other actions leave the labels in place.
            m_backend.ClearLabels(LabelsIn(now));
        }
        strDone = m_backend.Act(item, command.action);
    } catch (const ShellError& error) {
        // The action was refused, but the scan made for it is the latest, so it becomes the one
        // later numbers refer to; Run then answers with the error.
        m_optCurrent = std::move(now);
        throw;
    }
    Answer answer;
    answer.strMessage = std::move(strDone);
    PageScan after = Rescan();
    // Another address in any document means other contents, where comparing by position would say
    // little, so the whole list is given. Ticking a check box that changes nothing else keeps the
    // addresses and gives one Changed entry, for its state.
    if (Addresses(after) != Addresses(now)) {
        answer.bWholeList = true;
    } else {
        answer.vecChanges = CompareScans(now, after);
    }
    // Moved only after CompareScans has copied what it needs from after.
    m_optCurrent = std::move(after);
    answer.optScan = m_optCurrent;
    return answer;
}

} // namespace NavmarkShell
