/*
 * Turns a finished ScanResult into text in three shapes: a table padded to its widest cells,
 * tab-separated rows and one JSON document. The result is only read, and nothing is printed here:
 * callers get a string back, or, with WriteDocumentsJson, have members added to a JSON object they
 * hold open. The table and the tab-separated rows pass item texts through the terminal escapes,
 * while the JSON hands them to JsonWriter as they are. Item states are formatted by helpers shared
 * through item_state_output.h, one for each shape.
 */
#include "programs/common/report_output.h"

#include "facade/link_kind_name.h"
#include "programs/common/item_state_output.h"
#include "programs/common/json_writer.h"
#include "programs/common/marks_file.h"
#include "programs/common/terminal_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace NavmarkCli {

namespace {

// These strings are output in two places: in brackets after a document's address in the table, and
// as the "content" member in the JSON. Rewording one changes both. The return after the switch
// covers a value that is none of the enumerators.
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
        return "empty: its page shows in two of its ancestors already";
    }
    return "unknown";
}

// Page text as the terminal may show it (see terminal_text.h).
std::string Escaped(std::string_view str, bool bEscapeBackslash = false) {
    return EscapedText(str, bEscapeBackslash);
}

// The sizes are unsigned, so they are compared before they are subtracted; otherwise a string
// longer than nWidth would ask for a huge run of spaces. Such a string comes back whole, never
// cut. "7" at width 3 becomes two spaces and "7".
std::string PadLeft(const std::string& str, std::size_t nWidth) {
    return std::string(nWidth > str.size() ? nWidth - str.size() : 0, ' ') + str;
}

std::string PadRight(const std::string& str, std::size_t nWidth) {
    return str + std::string(nWidth > str.size() ? nWidth - str.size() : 0, ' ');
}

// "1 item", "2 items".
std::string Counted(std::size_t nCount, std::string_view strNoun) {
    // Zero takes the plural, as in "0 items". The plural is a bare "s", so a noun passed in must
    // form it that way.
    return std::to_string(nCount) + " " + std::string(strNoun) + (nCount == 1 ? "" : "s");
}

} // namespace

// Works in two passes, since a column's width is known only once every row's cells exist: first
// the cells are made as strings, then they are measured and joined. With no items the header row
// alone is returned.
std::string FormatItemRows(const std::vector<ScannedItem>& vecItems, bool bStates) {
    const std::vector<std::string> vecHeader{"#", "kind", "doc", "main", "sub", "text"};
    std::vector<std::vector<std::string>> vecRows;
    for (const ScannedItem& item : vecItems) {
        vecRows.push_back({std::to_string(item.nIndex),
                           std::string(NavmarkIEHelper::LinkKindName(item.kind)),
                           std::to_string(item.nDocIndex), std::to_string(item.nMainIndex),
                           std::to_string(item.nSubIndex), Escaped(item.strText, false)});
        if (bStates) {
            if (std::string strState = StateSummary(item.state); !strState.empty()) {
                // The state joins the text cell instead of getting a column of its own, so it
                // needs no title and affects no width. An item with an empty summary gets no
                // brackets.
                vecRows.back().back() += "  [" + strState + "]";
            }
        }
    }
    // Widths start from the titles, so a column is never narrower than its heading: "main" keeps 4
    // characters even when every main index has one digit.
    std::vector<std::size_t> vecWidths;
    for (const std::string& strTitle : vecHeader) {
        vecWidths.push_back(strTitle.size());
    }
    for (const auto& vecRow : vecRows) {
        // The last cell is left out because the text ends the line and is not padded. Its width
        // stays that of its title and is not used.
        for (std::size_t i = 0; i + 1 < vecRow.size(); ++i) {
            vecWidths[i] = std::max(vecWidths[i], vecRow[i].size());
        }
    }
    // Expects exactly the six cells of vecHeader. The kind is aligned left and the numbers right;
    // with indexes up to 10, the first column is 2 wide and index 3 is written as " 3".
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

std::string FormatTable(const ScanResult& result, bool bStatus, bool bStates) {
    // The summary begins with a line break of its own, which leaves an empty line under the rows.
    return FormatItemRows(result.report.vecItems, bStates) + FormatTableSummary(result, bStatus);
}

std::string FormatTableSummary(const ScanResult& result, bool bStatus) {
    // A negative step count is raised to 0 before the cast, which would otherwise turn it into an
    // enormous unsigned number. Two items in one document after 5 of 40 steps read "2 items in 1
    // document (5 progress steps of 40)".
    std::string strOut =
        "\n" + Counted(result.report.vecItems.size(), "item") + " in " +
        Counted(result.vecDocuments.size(), "document") + " (" +
        Counted(static_cast<std::size_t>(std::max(result.report.nProgressSteps, 0)),
                "progress step") +
        " of " + std::to_string(result.report.nMaxItems) + ")\n";
    for (const ScannedDocument& document : result.vecDocuments) {
        strOut += "  document " + std::to_string(document.nDocIndex) + ": " +
                  Escaped(document.strAddress);
        // A document read from a file is the ordinary case and gets no remark; the other kinds say
        // what they show instead.
        if (document.content != DocumentContent::File) {
            strOut += " (" + std::string(ContentName(document.content)) + ")";
        }
        if (!document.strIncomplete.empty()) {
            strOut += " (not loaded whole: " + Escaped(document.strIncomplete) + ")";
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
    // The line gives only the number of items without a box; the items themselves are in the JSON,
    // under "marks".
    if (result.optMarks) {
        strOut += "  marks: " + Escaped(result.optMarks->pathFile.string()) + " (" +
                  Counted(result.optMarks->vecBadges.size(), "badge") + "; " +
                  Counted(result.optMarks->vecUnmarked.size(), "item") +
                  " without a box, listed by --json)\n";
    }
    // The heading appears only when there are texts to put under it.
    if (bStatus && !result.report.vecStatusTexts.empty()) {
        strOut += "\nStatus texts:\n";
        for (const std::string& strStatus : result.report.vecStatusTexts) {
            strOut += "  " + Escaped(strStatus) + "\n";
        }
    }
    return strOut;
}

std::string FormatTsv(const ScanResult& result, bool bStatus) {
    std::string strOut = "index\tkind\tdocument\tmain\tsub\ttext";
    // No tab is put between "text" and this header, so kStateTsvHeader has to begin with its own.
    // AppendStateTsv must do the same in each row, or the last text column and the first state
    // column would merge.
    strOut += kStateTsvHeader;
    strOut += '\n';
    // Each row is written in place (about 24 bytes besides the text).
    std::size_t nBytes = strOut.size();
    // An estimate for reserve, not a limit: escapes can make a text longer than its size here, and
    // the string then grows as usual.
    for (const ScannedItem& item : result.report.vecItems) {
        nBytes +=
            item.strText.size() + (item.state.optAddress ? item.state.optAddress->size() : 0) + 64;
    }
    strOut.reserve(nBytes);
    // The numbers of a row, each followed by a tab, go through a buffer: one append for each
    // run of them.
    struct NumberRun {
        // The longest run is one tab and three numbers. An int takes at most 11 characters with
        // its sign, so that is 1 + 3 * 12 = 37 of the 64 bytes. Check this sum before adding more
        // numbers to a run.
        std::array<char, 64> arrChars{};
        // Points into this object's own array, so a copied NumberRun would still write to the
        // buffer of the first.
        char* pEnd = arrChars.data();
        void Add(int nValue) {
            // The end passed to to_chars is one short of the array's, which keeps a byte free for
            // the tab.
            pEnd = std::to_chars(pEnd, arrChars.data() + arrChars.size() - 1, nValue).ptr;
            *pEnd++ = '\t';
        }
    };
    for (const ScannedItem& item : result.report.vecItems) {
        NumberRun index;
        index.Add(item.nIndex);
        strOut.append(index.arrChars.data(), index.pEnd);
        strOut += NavmarkIEHelper::LinkKindName(item.kind);
        // This run opens with the tab that closes the kind column. Document 0, main index 4 and
        // sub index 1 give tab, 0, tab, 4, tab, 1, tab, and the text follows directly.
        NumberRun places;
        *places.pEnd++ = '\t';
        places.Add(item.nDocIndex);
        places.Add(item.nMainIndex);
        places.Add(item.nSubIndex);
        strOut.append(places.arrChars.data(), places.pEnd);
        // Backslashes are doubled here, unlike in the table, so that a reader can undo the
        // escapes: a real tab becomes \t, while a backslash followed by a t becomes \\t.
        AppendEscapedText(strOut, item.strText, true);
        AppendStateTsv(strOut, item.state);
        strOut += '\n';
    }
    // Status texts are rows of the same columns, of the kind "Status", with the text alone.
    if (bStatus) {
        for (const std::string& strStatus : result.report.vecStatusTexts) {
            // The index before the first tab is empty, and the four tabs after the kind skip
            // document, main and sub, which puts the text in the sixth column.
            strOut += "\tStatus\t\t\t\t" + Escaped(strStatus, true) + "\n";
        }
    }
    return strOut;
}

std::string IncompleteText(const ScannedDocument& document) {
    return "document " + std::to_string(document.nDocIndex) + " (" + document.strAddress +
           ") is not loaded whole: " + document.strIncomplete;
}

void WriteDocumentsJson(JsonWriter& json, const ScanResult& result, bool bFiles) {
    json.Key("documents");
    json.BeginArray();
    for (const ScannedDocument& document : result.vecDocuments) {
        json.BeginObject();
        json.Member("index", document.nDocIndex);
        json.Member("address", document.strAddress);
        json.Key("parent");
        // The top document has the parent -1, written as null so that no reader takes it for a
        // document index.
        if (document.nParentDoc < 0) {
            json.Null();
        } else {
            json.Number(static_cast<long long>(document.nParentDoc));
        }
        if (bFiles) {
            json.Member("content", ContentName(document.content));
            // Encoding and path describe a file that was read, so other kinds of content leave
            // them out. A path or an encoding rule that is not known is omitted, not written
            // empty.
            if (document.content == DocumentContent::File) {
                if (!document.pathFile.empty()) {
                    json.Member("file", document.pathFile.string());
                }
                json.Member("encoding", document.strEncoding);
                if (!document.strEncodingRule.empty()) {
                    json.Member("encoding_rule", document.strEncodingRule);
                }
            }
        }
        // Written for each document, so a reader can test it without looking for a reason; the
        // reason follows only when it is false.
        json.Member("complete", document.strIncomplete.empty());
        if (!document.strIncomplete.empty()) {
            json.Member("incomplete_reason", document.strIncomplete);
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("refused_frames");
    json.BeginArray();
    for (const auto& frame : result.vecRefusedFrames) {
        json.BeginObject();
        json.Member("document", frame.nParentDoc);
        json.Member("address", frame.strAddress);
        json.Member("reason", frame.strReason);
        json.EndObject();
    }
    json.EndArray();
}

std::string FormatJson(const ScanResult& result, bool bShowPasswords) {
    std::string strOut;
    JsonWriter json(strOut, 2);
    json.BeginObject();
    // The page is the first document's address. With no documents it is an empty string, and
    // "complete" below is true, as no document is there to fail the test.
    json.Member("page", result.vecDocuments.empty() ? "" : result.vecDocuments[0].strAddress);
    json.Member("complete", result.IsComplete());
    json.Member("root", result.pathRoot.string());
    json.Member("max_items", result.report.nMaxItems);
    json.Member("progress_steps", result.report.nProgressSteps);
    json.Key("items");
    json.BeginArray();
    for (const ScannedItem& item : result.report.vecItems) {
        json.BeginObject();
        json.Member("index", item.nIndex);
        json.Member("kind", NavmarkIEHelper::LinkKindName(item.kind));
        json.Member("kind_value", static_cast<int>(item.kind));
        json.Member("document", item.nDocIndex);
        json.Member("main_index", item.nMainIndex);
        json.Member("sub_index", item.nSubIndex);
        json.Member("text", item.strText);
        // The only place where bShowPasswords has an effect; the table and the tab-separated rows
        // take no such flag.
        WriteStateJson(json, item.state, bShowPasswords);
        json.EndObject();
    }
    json.EndArray();
    WriteDocumentsJson(json, result, true);
    json.Member("status_texts", result.report.vecStatusTexts);
    json.Key("labels_written");
    json.BeginArray();
    for (const WrittenLabel& label : result.report.vecLabels) {
        json.BeginObject();
        json.Member("document", label.nDocIndex);
        json.Member("form", label.nFormIndex);
        json.Member("element", label.nElementIndex);
        json.Member("label", label.strLabel);
        json.EndObject();
    }
    json.EndArray();
    json.Member("warnings", result.vecWarnings);
    json.Key("written_files");
    json.BeginArray();
    for (const auto& path : result.vecWrittenFiles) {
        json.String(path.string());
    }
    json.EndArray();
    // Unlike the lists above, which are written even when empty, this key exists only when a
    // picture was made.
    if (result.optMarks) {
        json.Key("marks");
        WriteMarksJson(json, *result.optMarks, result.report.vecItems);
    }
    json.EndObject();
    // Added to the string directly, after the writer has closed the outermost object.
    strOut += '\n';
    return strOut;
}

} // namespace NavmarkCli
