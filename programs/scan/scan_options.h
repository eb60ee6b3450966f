// The command line of navmark-scan.
#pragma once

#include "com/item_rules.h"
#include "programs/common/browser_options.h"
#include "programs/common/usage_error.h"

#include <filesystem>
#include <optional>
#include <string>

namespace NavmarkCli {

enum class OutputFormat { Table, Json, Tsv };

// The browser, its program, load timeout, root folder and limits (BrowserOptions), and the
// scan's own options.
struct ScanOptions : BrowserOptions {
    std::filesystem::path pathPage;
    std::filesystem::path pathWriteDir; // empty: write nothing
    std::filesystem::path pathMarks;    // --marks: the PNG to write; empty: none
    std::optional<int> optMaxItems;     // empty: the progress steps the scan will take
    OutputFormat format = OutputFormat::Table;
    bool bStatus = false;
    NavmarkItems::ItemSet itemSet = NavmarkItems::ItemSet::Classic; // --items
    bool bShowPasswords = false; // --show-passwords: --json gives password boxes' values
};

// Options to scan with, or the text that --help or --version asks for.
struct ParsedCommand {
    std::optional<ScanOptions> optOptions;
    std::string strOutput;
};

// Throws UsageError.
ParsedCommand ParseScanOptions(int argc, const char* const* argv);

} // namespace NavmarkCli
