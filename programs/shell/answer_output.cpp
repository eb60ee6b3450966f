#include "programs/shell/answer_output.h"

#include "facade/link_kind_name.h"
#include "programs/common/marks_file.h"
#include "programs/common/report_output.h"
#include "programs/common/terminal_text.h"

#include <nlohmann/json.hpp>

namespace NavmarkShell {

namespace {

using json = nlohmann::ordered_json;
using NavmarkCli::ScannedItem;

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

json ItemJson(const ScannedItem& item) {
    return {{"index", item.nIndex},        {"kind", NavmarkIEHelper::LinkKindName(item.kind)},
            {"document", item.nDocIndex},  {"main_index", item.nMainIndex},
            {"sub_index", item.nSubIndex}, {"text", item.strText}};
}

// The rows that the items of a list may take on a screen of nScreenRows: the rest holds the
// header, the line that says how to see more, and the prompt.
constexpr int kRowsBesideItems = 4;

// The items that fit on the screen, and the command that lists the rest ("" when all fit).
std::pair<std::vector<ScannedItem>, std::string> Screenful(const std::vector<ScannedItem>& vecItems,
                                                           const Answer& answer, int nScreenRows) {
    const int nFit = std::max(nScreenRows - kRowsBesideItems, 5);
    if (nScreenRows <= 0 || vecItems.size() <= static_cast<std::size_t>(nFit)) {
        return {vecItems, ""};
    }
    const auto nShown = static_cast<std::size_t>(nFit);
    std::vector<ScannedItem> vecShown(vecItems.begin(),
                                      vecItems.begin() + static_cast<std::ptrdiff_t>(nShown));
    std::string strMore = std::to_string(vecItems.size() - nShown) + " more: list " +
                          std::to_string(vecItems[nShown].nIndex) + "-" +
                          (answer.optListTo ? std::to_string(*answer.optListTo) : "");
    for (const auto kind : answer.vecListKinds) {
        strMore += " " + std::string(NavmarkIEHelper::LinkKindName(kind));
    }
    return {std::move(vecShown), strMore + "\n"};
}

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
        strOut += NavmarkCli::FormatItemRows(vecShown) + strMore +
                  NavmarkCli::FormatTableSummary(result, false);
        if (answer.bShowScanWarnings) {
            for (const std::string& strWarning : result.vecWarnings) {
                strOut += "warning: " + NavmarkCli::EscapedText(strWarning, false) + "\n";
            }
        }
    } else if (!answer.vecItems.empty()) {
        const auto [vecShown, strMore] = Screenful(answer.vecItems, answer, nScreenRows);
        strOut += NavmarkCli::FormatItemRows(vecShown) + strMore;
    }
    if (answer.optHistory) {
        strOut += HistoryText(*answer.optHistory);
    }
    for (const ItemChange& change : answer.vecChanges) {
        const ScannedItem& item = change.item;
        strOut += "  " + std::string(ChangeName(change.what)) + " " + std::to_string(item.nIndex) +
                  " " + std::string(NavmarkIEHelper::LinkKindName(item.kind)) + " " +
                  NavmarkCli::EscapedText(item.strText, false);
        if (change.what == ItemChange::What::Changed) {
            strOut += " (was " + NavmarkCli::EscapedText(change.strWas, false) + ")";
        }
        strOut += "\n";
    }
    if (answer.optScan && !answer.optError && answer.vecChanges.empty() && !answer.bWholeList &&
        !answer.bChosenItems && !answer.optMarks) {
        strOut += "  (no item changed)\n";
    }
    return strOut;
}

std::string FormatAnswerJson(const Answer& answer) {
    json output = json::object();
    output["ok"] = !answer.optError;
    if (answer.optError) {
        output["error"] = {{"code", answer.optError->strCode},
                           {"message", answer.optError->strMessage}};
    }
    if (!answer.strMessage.empty()) {
        output["message"] = answer.strMessage;
    }
    if (answer.optScan) {
        const auto& site = answer.optScan->result;
        output["page"] = site.vecDocuments.empty() ? "" : site.vecDocuments[0].strAddress;
        json items = json::array();
        if (answer.bWholeList) {
            for (const ScannedItem& item : answer.optScan->result.report.vecItems) {
                items.push_back(ItemJson(item));
            }
        } else {
            for (const ScannedItem& item : answer.vecItems) {
                items.push_back(ItemJson(item));
            }
        }
        if (answer.bWholeList || answer.bChosenItems) {
            output["items"] = std::move(items);
        }
        if (answer.bWholeList) {
            json documents = json::array();
            for (const auto& document : site.vecDocuments) {
                documents.push_back(
                    {{"index", document.nDocIndex},
                     {"address", document.strAddress},
                     {"parent",
                      document.nParentDoc < 0 ? json(nullptr) : json(document.nParentDoc)}});
            }
            json refused = json::array();
            for (const auto& frame : site.vecRefusedFrames) {
                refused.push_back({{"document", frame.nParentDoc},
                                   {"address", frame.strAddress},
                                   {"reason", frame.strReason}});
            }
            output["documents"] = std::move(documents);
            output["refused_frames"] = std::move(refused);
            json warnings = site.vecWarnings;
            for (const std::string& strWarning : answer.vecWarnings) {
                warnings.push_back(strWarning);
            }
            output["warnings"] = std::move(warnings);
        }
        if (!answer.bChosenItems && !answer.bWholeList) {
            json changes = json::array();
            for (const ItemChange& change : answer.vecChanges) {
                json entry = ItemJson(change.item);
                entry["change"] = ChangeName(change.what);
                if (change.what == ItemChange::What::Changed) {
                    entry["was"] = change.strWas;
                }
                changes.push_back(std::move(entry));
            }
            output["changes"] = std::move(changes);
        }
    }
    if (!answer.vecWarnings.empty() && !output.contains("warnings")) {
        output["warnings"] = answer.vecWarnings;
    }
    if (answer.optHistory) {
        json history = json::array();
        for (std::size_t i = 0; i < answer.optHistory->size(); ++i) {
            const HistoryEntry& entry = (*answer.optHistory)[i];
            history.push_back({{"index", i},
                               {"address", entry.strAddress},
                               {"title", entry.strTitle},
                               {"current", entry.bCurrent}});
        }
        output["history"] = std::move(history);
    }
    if (answer.bQuit) {
        output["quit"] = true;
    }
    if (answer.optMarks && answer.optScan) {
        output["marks"] =
            NavmarkCli::MarksJson(*answer.optMarks, answer.optScan->result.report.vecItems);
    }
    return output.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace NavmarkShell
