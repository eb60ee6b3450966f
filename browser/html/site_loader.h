// Loads an HTML page and, depth first, the documents of its frames into an in-memory browser
// page, as the browser would show them to the scanner.
#pragma once

#include "browser/html/document_builder.h"
#include "browser/html/file_source.h"
#include "browser/html/load_limits.h"
#include "browser/memory/page.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace NavmarkBrowser {

// The top page cannot be loaded: the message says why, in one line.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadedDocument {
    enum class Content {
        File,        // read from pathFile
        Blank,       // no src, or about:blank
        MissingFile, // the frame's file could not be read (see the warnings)
        NotHtml,     // the frame's file holds nothing a page shows (an image, a download)
        Ancestor,    // two of the frame's ancestors show its page: its initial about:blank
        Text,        // the frame's file is plain text: a document without items
    };

    int nDocIndex = 0;   // the number the scan gives the document
    int nParentDoc = -1; // the document whose frame shows it; -1 for the top document
    std::string strAddress;
    Content content = Content::File;
    std::filesystem::path pathFile; // Content::File: the file's real path
    std::string strEncoding;        // Content::File: the encoding of its characters
    std::string strEncodingRule;    // Content::File: what decided it ("bom", "meta", ...)
    std::shared_ptr<DocumentNode> pDocument;
    std::shared_ptr<const std::string> pSource; // Content::File: the UTF-8 source
    std::vector<InputSource> vecInputs;         // Content::File: where its inputs stand
    // Its markup mixes constructs the loader's nesting model cannot vouch for, so it was parsed
    // in a separate process first (ProbedDepthBound); when that failed, the document shows
    // empty (Content::MissingFile) with a warning.
    bool bProbed = false;
    // Why the document is not loaded whole (empty when it is): it shows empty because its
    // markup was not parsed or its file was not read (too large, unreadable), a frame of it
    // was left out by a limit, or some of its markup was left out. The warnings say the same.
    std::string strIncomplete;
};

// How deep the parser's tree of a probed document may nest: four times the nesting limit (the
// parser adds tbody, tr and reopened formatting elements of its own), and 16 more.
std::size_t ProbedDepthBound(const LoadLimits& limits);

struct RefusedFrame {
    int nParentDoc = 0;
    std::string strAddress;
    std::string strReason;
};

struct LoadedSite {
    Page page;
    // Every document the scan enters, in the order and with the indices it gives them.
    std::vector<LoadedDocument> vecDocuments;
    std::vector<RefusedFrame> vecRefusedFrames;
    std::vector<std::string> vecWarnings;
    std::filesystem::path pathRoot; // the real path of the root folder

    // Whether every document is loaded whole (none has strIncomplete).
    bool IsComplete() const;

    // The progress steps a scan of the page takes: for every document whose body is a body,
    // one per link, one per form plus one per element of it, one per embed and per applet.
    int ProgressSteps() const;
};

struct LoadOptions {
    // The folder that frames may read from; empty: the page's own folder.
    std::filesystem::path pathRoot;
    // Where files are read; null: the machine's file system.
    FileSource* pFiles = nullptr;
    // Called with each warning as it arises (warnings are also kept in the result).
    std::function<void(const std::string&)> fnWarning;
    // Called as each file is read, decoded, parsed and modelled, with a short text of what is
    // being done ("page.html: parsing 2.5 MB"), so that a long load can be shown.
    std::function<void(const std::string&)> fnLoading;
    // The bounds the page is kept within; each one reached gives one warning.
    LoadLimits limits;
};

// Loads the page and its frames. A frame whose address leaves the root folder (another
// scheme or host, an absolute path elsewhere, ".." out of it, a symbolic link out of it) is
// another domain: its window refuses its document, and nothing outside the root is opened.
// A frame whose file cannot be read, or holds nothing a page shows, shows an empty document and
// gives one warning per file; a frame whose file is plain text shows a document without items. A
// page may show once more inside itself, as in a browser: a frame whose address (fragments
// aside) is that of two of its ancestors keeps its initial about:blank, so that a page that
// frames itself ends. Frames beyond the limits on documents, frame depth, bytes and memory show
// nothing (they are left out of their document's frames), a document whose parse would pass the
// memory limit shows empty, and each document's markup is kept within the
// limits on nesting and attributes (see LoadLimits); every limit reached gives a warning. Throws
// LoadError when the page itself cannot be read, holds nothing a page shows (binary data, an
// image, a download, a text file by its name), or lies outside the root folder; a page whose
// name gives no type (no extension, or one no type is known by) and that holds no binary data
// is shown as text, a document without items.
LoadedSite LoadSite(const std::filesystem::path& pathPage, const LoadOptions& options = {});

} // namespace NavmarkBrowser
