// The command-line options that change the loader's limits.
#pragma once

#include "browser/html/load_limits.h"
#include "programs/common/named_options.h"

#include <CLI/CLI.hpp>

namespace NavmarkCli {

// Adds --max-documents, --max-frame-depth, --max-nesting, --max-attributes,
// --max-nested-forms, --max-file-bytes, --max-page-bytes and --max-memory-bytes, those that
// named names, each writing into limits.
void AddLimitOptions(CLI::App& app, const NamedOptions& named, NavmarkBrowser::LoadLimits& limits);

} // namespace NavmarkCli
