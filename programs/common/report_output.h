// The scan's results as text: a readable table, tab-separated values, or one JSON document.
#pragma once

#include "programs/common/json_writer.h"
#include "programs/common/scan_result.h"

#include <string>

namespace NavmarkCli {

// The table's header and one row per item: index, kind, document, main index, sub index and
// text (control characters shown as escapes); with bStates, each item's state after its text.
std::string FormatItemRows(const std::vector<ScannedItem>& vecItems, bool bStates = false);
// Index, kind, document, main index, sub index and text of every item (control characters
// in texts shown as \r, \n, \t), then the documents scanned (those not loaded whole say
// why) and the frames refused; with
// bStatus, the status texts.
std::string FormatTable(const ScanResult& result, bool bStatus, bool bStates = false);
// What FormatTable writes after the rows: the counts, the documents, the refused frames, ...
std::string FormatTableSummary(const ScanResult& result, bool bStatus);
// A header row and one row per item, its state in the last columns (item_state_output.h);
// texts escaped (\\, \t, \r, \n); with bStatus, the status texts as rows.
std::string FormatTsv(const ScanResult& result, bool bStatus);
// Items, documents, refused frames, status texts, labels written, warnings, files written;
// with --marks, the picture's badges and the legend of the items without a box. "complete"
// says whether every document was loaded whole, at the top and on each document (one that
// was not gives its "incomplete_reason"). Written as it goes (JsonWriter), so that running
// out of memory part way ends in bad_alloc and nothing else. Password boxes' values only with
// bShowPasswords.
std::string FormatJson(const ScanResult& result, bool bShowPasswords = false);
// The "documents" and "refused_frames" members of the result's JSON, into the object open in
// json; with bFiles each document also says what it shows (content, file, encoding).
void WriteDocumentsJson(JsonWriter& json, const ScanResult& result, bool bFiles);
// The warning for a document not loaded whole: its index, address and why (page text, to be
// escaped for a terminal).
std::string IncompleteText(const ScannedDocument& document);

} // namespace NavmarkCli
