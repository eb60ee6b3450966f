// The command-line option that chooses the item set, shared by both programs.
#pragma once

#include "com/item_rules.h"
#include "programs/common/named_options.h"

#include <CLI/CLI.hpp>

namespace NavmarkCli {

// Adds --items classic|all (default classic), writing into itemSet, when named names it.
void AddItemSetOption(CLI::App& app, const NamedOptions& named, NavmarkItems::ItemSet& itemSet);

} // namespace NavmarkCli
