#include "programs/shell/answer_output.h"

#include "facade/link_kind_name.h"
#include "programs/common/item_state_output.h"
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

json ItemJson(const ScannedItem& item, bool bShowPasswords) {
    json entry = {{"index", item.nIndex},        {"kind", NavmarkIEHelper::LinkKindName(item.kind)},
                  {"document", item.nDocIndex},  {"main_index", item.nMainIndex},
                  {"sub_index", item.nSubIndex}, {"text", item.strText}};
    NavmarkCli::AddStateJson(entry, item.state, bShowPasswords);
    return entry;
}

// The state in brackets after an item's text, where it has one.
std::string Bracketed(const NavmarkCli::ItemState& state) {
    const std::string strState = NavmarkCli::StateSummary(state);
    return strState.empty() ? std::string() : " [" + strState + "]";
}

} // namespace

std::string FormatAnswerText(const Answer& answer) {
    std::string strOut;
    if (answer.optError) {
        strOut += "error: " + NavmarkCli::EscapedText(answer.optError->strMessage, false) + "\n";
    }
    if (!answer.strMessage.empty()) {
        // Help's own text holds line breaks; every other message is one line of page text.
        strOut += answer.strMessage.find('\n') != std::string::npos
                      ? answer.strMessage
                      : NavmarkCli::EscapedText(answer.strMessage, false) + "\n";
    }
    if (answer.optScan && answer.bWholeList) {
        strOut += NavmarkCli::FormatTable(answer.optScan->result, false, true);
    } else if (!answer.vecItems.empty()) {
        strOut += NavmarkCli::FormatItemRows(answer.vecItems, true);
    }
    for (const ItemChange& change : answer.vecChanges) {
        const ScannedItem& item = change.item;
        strOut += "  " + std::string(ChangeName(change.what)) + " " + std::to_string(item.nIndex) +
                  " " + std::string(NavmarkIEHelper::LinkKindName(item.kind)) + " " +
                  NavmarkCli::EscapedText(item.strText, false) + Bracketed(item.state);
        if (change.what == ItemChange::What::Changed) {
            strOut += " (was " + NavmarkCli::EscapedText(change.strWas, false) +
                      Bracketed(change.stateWas) + ")";
        }
        strOut += "\n";
    }
    if (answer.optScan && !answer.optError && answer.vecChanges.empty() && !answer.bWholeList &&
        !answer.bChosenItems && !answer.optMarks) {
        strOut += "  (no item changed)\n";
    }
    return strOut;
}

std::string FormatAnswerJson(const Answer& answer, bool bShowPasswords) {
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
                items.push_back(ItemJson(item, bShowPasswords));
            }
        } else {
            for (const ScannedItem& item : answer.vecItems) {
                items.push_back(ItemJson(item, bShowPasswords));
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
            output["warnings"] = site.vecWarnings;
        }
        if (!answer.bChosenItems && !answer.bWholeList) {
            json changes = json::array();
            for (const ItemChange& change : answer.vecChanges) {
                json entry = ItemJson(change.item, bShowPasswords);
                entry["change"] = ChangeName(change.what);
                if (change.what == ItemChange::What::Changed) {
                    entry["was"] = change.strWas;
                }
                changes.push_back(std::move(entry));
            }
            output["changes"] = std::move(changes);
        }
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
