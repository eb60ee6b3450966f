// The scan's results as text: a readable table, tab-separated values, or one JSON document.
#pragma once

#include "programs/common/scan_result.h"

#include <string>

namespace NavmarkCli {

// The table's header and one row per item: index, kind, document, main index, sub index and
// text (control characters shown as escapes).
std::string FormatItemRows(const std::vector<ScannedItem>& vecItems);
// Index, kind, document, main index, sub index and text of every item (control characters
// in texts shown as \r, \n, \t), then the documents scanned and the frames refused; with
// bStatus, the status texts.
std::string FormatTable(const ScanResult& result, bool bStatus);
// What FormatTable writes after the rows: the counts, the documents, the refused frames, ...
std::string FormatTableSummary(const ScanResult& result, bool bStatus);
// A header row and one row per item; texts escaped (\\, \t, \r, \n); with bStatus, an empty
// line and the status texts.
std::string FormatTsv(const ScanResult& result, bool bStatus);
// Items, documents, refused frames, status texts, labels written, warnings, files written;
// with --marks, the picture's badges and the legend of the items without a box.
std::string FormatJson(const ScanResult& result);

} // namespace NavmarkCli
