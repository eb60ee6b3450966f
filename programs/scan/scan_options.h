// The command line of navmark-scan.
#pragma once

#include "browser/html/load_limits.h"
#include "com/item_rules.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace NavmarkCli {

enum class OutputFormat { Table, Json, Tsv };

// Which browser shows the page: the embedded HTML loader, or a real, headless Chromium.
enum class BrowserKind { Embedded, Chromium };

struct ScanOptions {
    std::filesystem::path pathPage;
    std::filesystem::path pathRoot;     // empty: the page's own folder
    std::filesystem::path pathWriteDir; // empty: write nothing
    std::filesystem::path pathMarks;    // --marks: the PNG to write; empty: none
    std::optional<int> optMaxItems;     // empty: the progress steps the scan will take
    OutputFormat format = OutputFormat::Table;
    bool bStatus = false;
    NavmarkItems::ItemSet itemSet = NavmarkItems::ItemSet::Classic; // --items
    bool bShowPasswords = false; // --show-passwords: --json gives password boxes' values
    BrowserKind browser = BrowserKind::Embedded;
    std::string strChromium;           // --chromium: the browser's program; empty: found on PATH
    std::optional<int> optLoadTimeout; // --load-timeout, in seconds; empty: the browser's own
    NavmarkBrowser::LoadLimits limits;
};

// A command line that cannot be used; the message is one line without the program's name.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options to scan with, or the text that --help or --version asks for.
struct ParsedCommand {
    std::optional<ScanOptions> optOptions;
    std::string strOutput;
};

// Throws UsageError.
ParsedCommand ParseScanOptions(int argc, const char* const* argv);

} // namespace NavmarkCli
