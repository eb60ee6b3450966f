#include "programs/common/report_output.h"

#include "facade/link_kind_name.h"
#include "programs/common/marks_file.h"
#include "programs/common/terminal_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

namespace NavmarkCli {

namespace {

std::string_view ContentName(DocumentContent content) {
    switch (content) {
    case DocumentContent::File:
        return "file";
    case DocumentContent::Blank:
        return "blank";
    case DocumentContent::MissingFile:
        return "empty: file missing or unreadable";
    case DocumentContent::NotHtml:
        return "empty: file is no HTML";
    case DocumentContent::Text:
        return "text: a document without items";
    case DocumentContent::Ancestor:
        return "empty: frames one of its ancestors";
    }
    return "unknown";
}

// Page text as the terminal may show it (see terminal_text.h).
std::string Escaped(std::string_view str, bool bEscapeBackslash = false) {
    return EscapedText(str, bEscapeBackslash);
}

std::string PadLeft(const std::string& str, std::size_t nWidth) {
    return std::string(nWidth > str.size() ? nWidth - str.size() : 0, ' ') + str;
}

std::string PadRight(const std::string& str, std::size_t nWidth) {
    return str + std::string(nWidth > str.size() ? nWidth - str.size() : 0, ' ');
}

// "1 item", "2 items".
std::string Counted(std::size_t nCount, std::string_view strNoun) {
    return std::to_string(nCount) + " " + std::string(strNoun) + (nCount == 1 ? "" : "s");
}

} // namespace

std::string FormatItemRows(const std::vector<ScannedItem>& vecItems) {
    const std::vector<std::string> vecHeader{"#", "kind", "doc", "main", "sub", "text"};
    std::vector<std::vector<std::string>> vecRows;
    for (const ScannedItem& item : vecItems) {
        vecRows.push_back({std::to_string(item.nIndex),
                           std::string(NavmarkIEHelper::LinkKindName(item.kind)),
                           std::to_string(item.nDocIndex), std::to_string(item.nMainIndex),
                           std::to_string(item.nSubIndex), Escaped(item.strText, false)});
    }
    std::vector<std::size_t> vecWidths;
    for (const std::string& strTitle : vecHeader) {
        vecWidths.push_back(strTitle.size());
    }
    for (const auto& vecRow : vecRows) {
        for (std::size_t i = 0; i + 1 < vecRow.size(); ++i) {
            vecWidths[i] = std::max(vecWidths[i], vecRow[i].size());
        }
    }
    const auto formatRow = [&](const std::vector<std::string>& vecRow) {
        std::string strLine =
            PadLeft(vecRow[0], vecWidths[0]) + "  " + PadRight(vecRow[1], vecWidths[1]);
        for (std::size_t i = 2; i < 5; ++i) {
            strLine += "  " + PadLeft(vecRow[i], vecWidths[i]);
        }
        return strLine + "  " + vecRow[5] + "\n";
    };

    std::string strOut = formatRow(vecHeader);
    for (const auto& vecRow : vecRows) {
        strOut += formatRow(vecRow);
    }
    return strOut;
}

std::string FormatTable(const ScanResult& result, bool bStatus) {
    return FormatItemRows(result.report.vecItems) + FormatTableSummary(result, bStatus);
}

std::string FormatTableSummary(const ScanResult& result, bool bStatus) {
    std::string strOut =
        "\n" + Counted(result.report.vecItems.size(), "item") + " in " +
        Counted(result.vecDocuments.size(), "document") + " (" +
        Counted(static_cast<std::size_t>(std::max(result.report.nProgressSteps, 0)),
                "progress step") +
        " of " + std::to_string(result.report.nMaxItems) + ")\n";
    for (const ScannedDocument& document : result.vecDocuments) {
        strOut += "  document " + std::to_string(document.nDocIndex) + ": " +
                  Escaped(document.strAddress);
        if (document.content != DocumentContent::File) {
            strOut += " (" + std::string(ContentName(document.content)) + ")";
        }
        strOut += "\n";
    }
    for (const auto& refused : result.vecRefusedFrames) {
        strOut += "  frame refused in document " + std::to_string(refused.nParentDoc) + ": " +
                  Escaped(refused.strAddress) + " (" + Escaped(refused.strReason) + ")\n";
    }
    for (const auto& path : result.vecWrittenFiles) {
        strOut += "  written: " + Escaped(path.string()) + "\n";
    }
    if (result.optMarks) {
        strOut += "  marks: " + Escaped(result.optMarks->pathFile.string()) + " (" +
                  Counted(result.optMarks->vecBadges.size(), "badge") + "; " +
                  Counted(result.optMarks->vecUnmarked.size(), "item") +
                  " without a box, listed by --json)\n";
    }
    if (bStatus && !result.report.vecStatusTexts.empty()) {
        strOut += "\nStatus texts:\n";
        for (const std::string& strStatus : result.report.vecStatusTexts) {
            strOut += "  " + Escaped(strStatus) + "\n";
        }
    }
    return strOut;
}

std::string FormatTsv(const ScanResult& result, bool bStatus) {
    std::string strOut = "index\tkind\tdocument\tmain\tsub\ttext\n";
    // Each row is written in place (about 24 bytes besides the text).
    std::size_t nBytes = strOut.size();
    for (const ScannedItem& item : result.report.vecItems) {
        nBytes += item.strText.size() + 48;
    }
    strOut.reserve(nBytes);
    // The numbers of a row, each followed by a tab, go through a buffer: one append for each
    // run of them.
    struct NumberRun {
        std::array<char, 64> arrChars{};
        char* pEnd = arrChars.data();
        void Add(int nValue) {
            pEnd = std::to_chars(pEnd, arrChars.data() + arrChars.size() - 1, nValue).ptr;
            *pEnd++ = '\t';
        }
    };
    for (const ScannedItem& item : result.report.vecItems) {
        NumberRun index;
        index.Add(item.nIndex);
        strOut.append(index.arrChars.data(), index.pEnd);
        strOut += NavmarkIEHelper::LinkKindName(item.kind);
        NumberRun places;
        *places.pEnd++ = '\t';
        places.Add(item.nDocIndex);
        places.Add(item.nMainIndex);
        places.Add(item.nSubIndex);
        strOut.append(places.arrChars.data(), places.pEnd);
        AppendEscapedText(strOut, item.strText, true);
        strOut += '\n';
    }
    // Status texts are rows of the same columns, of the kind "Status", with the text alone.
    if (bStatus) {
        for (const std::string& strStatus : result.report.vecStatusTexts) {
            strOut += "\tStatus\t\t\t\t" + Escaped(strStatus, true) + "\n";
        }
    }
    return strOut;
}

std::string FormatJson(const ScanResult& result) {
    using json = nlohmann::ordered_json;
    json items = json::array();
    for (const ScannedItem& item : result.report.vecItems) {
        items.push_back({{"index", item.nIndex},
                         {"kind", NavmarkIEHelper::LinkKindName(item.kind)},
                         {"kind_value", static_cast<int>(item.kind)},
                         {"document", item.nDocIndex},
                         {"main_index", item.nMainIndex},
                         {"sub_index", item.nSubIndex},
                         {"text", item.strText}});
    }
    json documents = json::array();
    for (const ScannedDocument& document : result.vecDocuments) {
        json entry = {
            {"index", document.nDocIndex},
            {"address", document.strAddress},
            {"parent", document.nParentDoc < 0 ? json(nullptr) : json(document.nParentDoc)},
            {"content", ContentName(document.content)}};
        if (document.content == DocumentContent::File) {
            if (!document.pathFile.empty()) {
                entry["file"] = document.pathFile.string();
            }
            entry["encoding"] = document.strEncoding;
            if (!document.strEncodingRule.empty()) {
                entry["encoding_rule"] = document.strEncodingRule;
            }
        }
        documents.push_back(std::move(entry));
    }
    json refused = json::array();
    for (const auto& frame : result.vecRefusedFrames) {
        refused.push_back({{"document", frame.nParentDoc},
                           {"address", frame.strAddress},
                           {"reason", frame.strReason}});
    }
    json labels = json::array();
    for (const WrittenLabel& label : result.report.vecLabels) {
        labels.push_back({{"document", label.nDocIndex},
                          {"form", label.nFormIndex},
                          {"element", label.nElementIndex},
                          {"label", label.strLabel}});
    }
    json written = json::array();
    for (const auto& path : result.vecWrittenFiles) {
        written.push_back(path.string());
    }
    json output = {{"page", result.vecDocuments.empty() ? "" : result.vecDocuments[0].strAddress},
                   {"root", result.pathRoot.string()},
                   {"max_items", result.report.nMaxItems},
                   {"progress_steps", result.report.nProgressSteps},
                   {"items", std::move(items)},
                   {"documents", std::move(documents)},
                   {"refused_frames", std::move(refused)},
                   {"status_texts", result.report.vecStatusTexts},
                   {"labels_written", std::move(labels)},
                   {"warnings", result.vecWarnings},
                   {"written_files", std::move(written)}};
    if (result.optMarks) {
        output["marks"] = MarksJson(*result.optMarks, result.report.vecItems);
    }
    return output.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace NavmarkCli
