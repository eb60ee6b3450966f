// The command-line options that change the loader's limits.
#pragma once

#include "browser/html/load_limits.h"
#include "programs/common/named_options.h"

// The option parser's types, declared here so that only the files that declare options include
// its header: each file that includes it makes the parser's dozen global checks at start-up.
namespace CLI {
class App;
class Option;
} // namespace CLI

namespace NavmarkCli {

// Adds --max-documents, --max-frame-depth, --max-nesting, --max-attributes,
// --max-nested-forms, --max-file-bytes, --max-page-bytes and --max-memory-bytes, those that
// named names, each writing into limits.
void AddLimitOptions(CLI::App& app, const NamedOptions& named, NavmarkBrowser::LoadLimits& limits);

} // namespace NavmarkCli
