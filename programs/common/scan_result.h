// What one run of the scanner found, whichever browser showed the page: the HTML loader's path
// (page_scan.h) and the Chromium path (chromium_scan.h) each fill one, and every output
// (report_output.h) is written from it.
#pragma once

#include "browser/chromium/page_marks.h"
#include "facade/link_kind.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkCli {

// What a user needs to see of an item's element besides its text (UTF-8 throughout).
struct ItemState {
    std::optional<std::string> optAddress; // links and refs: the target address
    // Form fields: the type as today's browsers give it ("text", "email", "password",
    // "textarea", "select-one", "select-multiple", "submit", ...); none elsewhere.
    std::optional<std::string> optInputType;
    std::optional<bool> optChecked; // check boxes and radio buttons
    bool bDisabled = false;         // form fields
    bool bRequired = false;
    std::optional<std::string> optGroup;               // radio buttons: the name of their group
    std::optional<std::string> optValue;               // text boxes: the value they hold now
    std::optional<std::vector<std::string>> optChosen; // lists: the chosen options' texts
    bool bTypable = false; // text typed into it becomes its value (a file input: false)

    bool IsPassword() const { return optInputType && *optInputType == "password"; }
    bool operator==(const ItemState&) const = default;
};

struct ScannedItem {
    int nIndex = 0;
    NavmarkIEHelper::LinkKind kind = NavmarkIEHelper::LinkKind::Link;
    int nDocIndex = 0;
    int nMainIndex = 0;
    int nSubIndex = 0;
    std::string strText; // UTF-8
    ItemState state;
};

// A label that the scan wrote into a text box.
struct WrittenLabel {
    int nDocIndex = -1;
    int nFormIndex = -1;    // the form's position in its document's forms
    int nElementIndex = -1; // the field's position in the form's all-collection
    std::string strLabel;
};

// What the facade's scan reported.
struct ScanReport {
    int nMaxItems = 0;
    int nProgressSteps = 0; // the steps the scan took
    std::vector<ScannedItem> vecItems;
    std::vector<std::string> vecStatusTexts;
    std::vector<WrittenLabel> vecLabels;
};

// What a document shows.
enum class DocumentContent {
    File,        // a page read from a file
    Blank,       // no address, or about:blank
    MissingFile, // its file could not be read
    NotHtml,     // its file holds nothing a page shows
    Ancestor,    // its address is one of its ancestors': an empty document
    Text,        // its file is plain text: a document without items
};

// A document the scan entered, with the index the scan gave it.
struct ScannedDocument {
    int nDocIndex = 0;
    int nParentDoc = -1; // the document whose frame shows it; -1 for the top document
    std::string strAddress;
    DocumentContent content = DocumentContent::File;
    std::filesystem::path pathFile; // File: the file's real path, where known
    std::string strEncoding;        // File: the encoding of its characters
    std::string strEncodingRule;    // File: what decided it ("bom", "meta", ...), where known
    // Why the document is not loaded or parsed whole (empty when it is): the list shows it as
    // it stands, and the run does not count as a success.
    std::string strIncomplete;
};

// A frame whose window refused its document.
struct RefusedFrame {
    int nParentDoc = 0;
    std::string strAddress;
    std::string strReason;
};

// --marks: the picture of the page with its items' numbers, as written.
struct MarksReport {
    std::filesystem::path pathFile;
    int nWidth = 0; // the picture's size in CSS pixels
    int nHeight = 0;
    std::vector<NavmarkChromium::MarkBadge> vecBadges;
    std::vector<NavmarkChromium::UnmarkedItem> vecUnmarked; // the legend: items without a box
};

struct ScanResult {
    std::filesystem::path pathRoot; // the folder that frames may read from
    std::vector<ScannedDocument> vecDocuments;
    std::vector<RefusedFrame> vecRefusedFrames;
    std::vector<std::string> vecWarnings;
    ScanReport report;
    std::vector<std::filesystem::path> vecWrittenFiles; // --write
    std::optional<MarksReport> optMarks;                // --marks

    // Whether every document was loaded and parsed whole.
    bool IsComplete() const {
        return std::all_of(
            vecDocuments.begin(), vecDocuments.end(),
            [](const ScannedDocument& document) { return document.strIncomplete.empty(); });
    }
};

} // namespace NavmarkCli
