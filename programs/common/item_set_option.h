// The command-line option that chooses the item set, shared by both programs.
#pragma once

#include "com/item_rules.h"
#include "programs/common/named_options.h"

// The option parser's types, declared here so that only the files that declare options include
// its header: each file that includes it makes the parser's dozen global checks at start-up.
namespace CLI {
class App;
class Option;
} // namespace CLI

namespace NavmarkCli {

// Adds --items classic|all (default classic), writing into itemSet, when named names it.
void AddItemSetOption(CLI::App& app, const NamedOptions& named, NavmarkItems::ItemSet& itemSet);

} // namespace NavmarkCli
