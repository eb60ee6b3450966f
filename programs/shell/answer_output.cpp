/*
 * Renders one Answer of the shell, either as text for a person or as a JSON object for a program.
 * Both forms go through the optional parts of the Answer, whose flags decide whether items appear
 * as the whole list, as a chosen few or as changes. The text form cuts item lists to the screen
 * and escapes page text; the JSON form gives lists in full and passes strings to JsonWriter as
 * they are.
 */
#include "programs/shell/answer_output.h"

#include "facade/link_kind_name.h"
#include "programs/common/item_state_output.h"
#include "programs/common/json_writer.h"
#include "programs/common/marks_file.h"
#include "programs/common/report_output.h"
#include "programs/common/terminal_text.h"

namespace NavmarkShell {

namespace {

using NavmarkCli::JsonWriter;
using NavmarkCli::ScannedItem;

// Changed leaves the switch and shares the final return, so that every path yields a name.
std::string_view ChangeName(ItemChange::What what) {
    switch (what) {
    case ItemChange::What::Added:
        return "added";
    case ItemChange::What::Removed:
        return "removed";
    case ItemChange::What::Changed:
        break;
    }
    return "changed";
}

// Opens the item's object and writes its members; the caller may add more and closes it.
void WriteItem(JsonWriter& json, const ScannedItem& item, bool bShowPasswords) {
    json.BeginObject();
    json.Member("index", item.nIndex);
    json.Member("kind", NavmarkIEHelper::LinkKindName(item.kind));
    json.Member("document", item.nDocIndex);
    json.Member("main_index", item.nMainIndex);
    json.Member("sub_index", item.nSubIndex);
    json.Member("text", item.strText);
    NavmarkCli::WriteStateJson(json, item.state, bShowPasswords);
}

// The state in brackets after an item's text, where it has one.
std::string Bracketed(const NavmarkCli::ItemState& state) {
    // An empty summary gives an empty string, without the leading blank, so callers can append the
    // result unconditionally.
    const std::string strState = NavmarkCli::StateSummary(state);
    return strState.empty() ? std::string() : " [" + strState + "]";
}

// The rows that the items of a list may take on a screen of nScreenRows: the rest holds the
// header, the line that says how to see more, and the prompt.
constexpr int kRowsBesideItems = 4;

// The items that fit on the screen, and the command that lists the rest ("" when all fit).
std::pair<std::vector<ScannedItem>, std::string> Screenful(const std::vector<ScannedItem>& vecItems,
                                                           const Answer& answer, int nScreenRows) {
    // A screen of 24 rows takes 20 items; one of 6 rows would leave 2, so the minimum of 5 applies
    // and the list may scroll.
    const int nFit = std::max(nScreenRows - kRowsBesideItems, 5);
    // A row count of zero or less switches the cutting off and the whole list is returned.
    if (nScreenRows <= 0 || vecItems.size() <= static_cast<std::size_t>(nFit)) {
        return {vecItems, ""};
    }
    const auto nShown = static_cast<std::size_t>(nFit);
    std::vector<ScannedItem> vecShown(vecItems.begin(),
                                      vecItems.begin() + static_cast<std::ptrdiff_t>(nShown));
    // The command starts at the first hidden item's own nIndex, not its position in the vector.
    // With 50 items numbered from 0 and 20 shown, it reads "30 more: list 20-"; an end and kinds
    // given with the request are repeated, so that the rest is cut to the same choice.
    std::string strMore = std::to_string(vecItems.size() - nShown) + " more: list " +
                          std::to_string(vecItems[nShown].nIndex) + "-" +
                          (answer.optListTo ? std::to_string(*answer.optListTo) : "");
    for (const auto kind : answer.vecListKinds) {
        strMore += " " + std::string(NavmarkIEHelper::LinkKindName(kind));
    }
    return {std::move(vecShown), strMore + "\n"};
}

// One line per entry, numbered from 0 by its place in the vector, with a star at the current one.
// A title equal to the address is left out, as it would say nothing new.
std::string HistoryText(const std::vector<HistoryEntry>& vecHistory) {
    std::string strOut;
    for (std::size_t i = 0; i < vecHistory.size(); ++i) {
        const HistoryEntry& entry = vecHistory[i];
        strOut += std::string(entry.bCurrent ? "* " : "  ") + std::to_string(i) + "  " +
                  NavmarkCli::EscapedText(entry.strAddress, false);
        if (!entry.strTitle.empty() && entry.strTitle != entry.strAddress) {
            strOut += "  " + NavmarkCli::EscapedText(entry.strTitle, false);
        }
        strOut += "\n";
    }
    return strOut;
}

} // namespace

// The parts follow a fixed order: error, warnings, message, items, history, changes. They are
// tested separately, so an answer with an error can still show the rest of what it holds.
std::string FormatAnswerText(const Answer& answer, int nScreenRows) {
    std::string strOut;
    if (answer.optError) {
        strOut += "error: " + NavmarkCli::EscapedText(answer.optError->strMessage, false) + "\n";
    }
    for (const std::string& strWarning : answer.vecWarnings) {
        strOut += "warning: " + NavmarkCli::EscapedText(strWarning, false) + "\n";
    }
    if (!answer.strMessage.empty()) {
        // Help's own text holds line breaks; every other message is one line of page text.
        strOut += answer.strMessage.find('\n') != std::string::npos
                      ? answer.strMessage
                      : NavmarkCli::EscapedText(answer.strMessage, false) + "\n";
    }
    if (answer.optScan && answer.bWholeList) {
        const auto& result = answer.optScan->result;
        const auto [vecShown, strMore] = Screenful(result.report.vecItems, answer, nScreenRows);
        // The summary receives the full result and not vecShown, so it does not depend on how many
        // rows were cut.
        strOut += NavmarkCli::FormatItemRows(vecShown, true) + strMore +
                  NavmarkCli::FormatTableSummary(result, false);
        if (answer.bShowScanWarnings) {
            for (const std::string& strWarning : result.vecWarnings) {
                strOut += "warning: " + NavmarkCli::EscapedText(strWarning, false) + "\n";
            }
        }
    } else if (!answer.vecItems.empty()) {
        // Chosen items are cut to the screen in the same way, but get no summary line.
        const auto [vecShown, strMore] = Screenful(answer.vecItems, answer, nScreenRows);
        strOut += NavmarkCli::FormatItemRows(vecShown, true) + strMore;
    }
    if (answer.optHistory) {
        strOut += HistoryText(*answer.optHistory);
    }
    for (const ItemChange& change : answer.vecChanges) {
        const ScannedItem& item = change.item;
        strOut += "  " + std::string(ChangeName(change.what)) + " " + std::to_string(item.nIndex) +
                  " " + std::string(NavmarkIEHelper::LinkKindName(item.kind)) + " " +
                  NavmarkCli::EscapedText(item.strText, false) + Bracketed(item.state);
        // The old text and state are printed for a changed item alone; for an added or removed one
        // the row already says everything.
        if (change.what == ItemChange::What::Changed) {
            strOut += " (was " + NavmarkCli::EscapedText(change.strWas, false) +
                      Bracketed(change.stateWas) + ")";
        }
        strOut += "\n";
    }
    // Said only when a scan was there to compare and nothing above explains the silence: an error,
    // a list, chosen items or a marks picture each make the line misleading.
    if (answer.optScan && !answer.optError && answer.vecChanges.empty() && !answer.bWholeList &&
        !answer.bChosenItems && !answer.optMarks) {
        strOut += "  (no item changed)\n";
    }
    return strOut;
}

// Builds the object member by member in a fixed order. Most members appear only when the answer
// has that part, while "ok" is always there and is false exactly when there is an error.
std::string FormatAnswerJson(const Answer& answer, bool bShowPasswords) {
    std::string strOut;
    JsonWriter json(strOut, -1);
    json.BeginObject();
    json.Member("ok", !answer.optError);
    if (answer.optError) {
        json.Key("error");
        json.BeginObject();
        json.Member("code", answer.optError->strCode);
        json.Member("message", answer.optError->strMessage);
        json.EndObject();
    }
    if (!answer.strMessage.empty()) {
        json.Member("message", answer.strMessage);
    }
    // Set when the whole list has written "warnings", so that the key does not come twice in the
    // object.
    bool bWarningsWritten = false;
    if (answer.optScan) {
        const auto& site = answer.optScan->result;
        // The first document stands for the page; a result without documents gives an empty
        // string.
        json.Member("page", site.vecDocuments.empty() ? "" : site.vecDocuments[0].strAddress);
        json.Member("complete", site.IsComplete());
        // The array is written even when it is empty, so a reader can tell a list without items
        // from an answer that lists none.
        if (answer.bWholeList || answer.bChosenItems) {
            json.Key("items");
            json.BeginArray();
            for (const ScannedItem& item :
                 answer.bWholeList ? site.report.vecItems : answer.vecItems) {
                WriteItem(json, item, bShowPasswords);
                json.EndObject();
            }
            json.EndArray();
        }
        if (answer.bWholeList) {
            NavmarkCli::WriteDocumentsJson(json, site, false);
            json.Key("warnings");
            json.BeginArray();
            for (const std::string& strWarning : site.vecWarnings) {
                json.String(strWarning);
            }
            // Joined to the scan's own warnings in one array, since the block further down is
            // skipped in this case.
            for (const std::string& strWarning : answer.vecWarnings) {
                json.String(strWarning);
            }
            json.EndArray();
            bWarningsWritten = true;
        }
        // An empty array here means that nothing changed, where the text form prints a sentence.
        if (!answer.bChosenItems && !answer.bWholeList) {
            json.Key("changes");
            json.BeginArray();
            for (const ItemChange& change : answer.vecChanges) {
                // WriteItem leaves the object open, which lets "change" and "was" join the item's
                // own members before EndObject.
                WriteItem(json, change.item, bShowPasswords);
                json.Member("change", ChangeName(change.what));
                if (change.what == ItemChange::What::Changed) {
                    json.Member("was", change.strWas);
                }
                json.EndObject();
            }
            json.EndArray();
        }
    }
    // Covers answers without a whole list, including those without a scan.
    if (!answer.vecWarnings.empty() && !bWarningsWritten) {
        json.Key("warnings");
        json.BeginArray();
        for (const std::string& strWarning : answer.vecWarnings) {
            json.String(strWarning);
        }
        json.EndArray();
    }
    if (answer.optHistory) {
        json.Key("history");
        json.BeginArray();
        for (std::size_t i = 0; i < answer.optHistory->size(); ++i) {
            const HistoryEntry& entry = (*answer.optHistory)[i];
            json.BeginObject();
            json.Member("index", static_cast<long long>(i));
            json.Member("address", entry.strAddress);
            json.Member("title", entry.strTitle);
            json.Member("current", entry.bCurrent);
            json.EndObject();
        }
        json.EndArray();
    }
    if (answer.bQuit) {
        json.Member("quit", true);
    }
    // The marks are written together with the scan's items, so both parts must be present.
    if (answer.optMarks && answer.optScan) {
        json.Key("marks");
        NavmarkCli::WriteMarksJson(json, *answer.optMarks, answer.optScan->result.report.vecItems);
    }
    json.EndObject();
    // The line break after the closing brace ends the answer.
    strOut += '\n';
    return strOut;
}

// Returns a view of a literal, which needs no memory at the moment when none is left and stays
// valid for the whole run. Being written by hand, it has to keep the keys that FormatAnswerJson
// uses for errors.
std::string_view OutOfMemoryAnswerJson() noexcept {
    return "{\"ok\":false,\"error\":{\"code\":\"out_of_memory\",\"message\":\"out of memory; "
           "the session ends\"}}\n";
}

} // namespace NavmarkShell
