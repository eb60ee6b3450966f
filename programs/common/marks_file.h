// --marks: the picture of the page with every item's number at its place, written as a PNG
// file, and its account for the JSON output. Also the entry for other commands that scan in
// Chromium and want the picture of their last scan.
#pragma once

#include "browser/chromium/chromium_browser.h"
#include "programs/common/json_writer.h"
#include "programs/common/scan_result.h"

#include <filesystem>
#include <vector>

namespace NavmarkCli {

// Draws the numbers of the items (those of the browser's last scan) over the page it shows,
// and writes the picture to pathPng through a temporary file beside it (removed on failure or
// an interrupt). Refuses a path that is a file of the scanned page (OverwriteError). Throws
// ChromiumError or WriteError.
MarksReport WriteMarks(NavmarkChromium::ChromiumBrowser& browser,
                       const std::vector<ScannedItem>& vecItems,
                       const std::filesystem::path& pathPng);

// Writes the report as a JSON object: the file, the size, each badge with its item's box, and
// the legend of the items without one (each with its kind, text and the reason).
void WriteMarksJson(JsonWriter& json, const MarksReport& report,
                    const std::vector<ScannedItem>& vecItems);

} // namespace NavmarkCli
