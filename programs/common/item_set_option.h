// The command-line option that chooses the item set, shared by both programs.
#pragma once

#include "com/item_rules.h"

#include <CLI/CLI.hpp>

namespace NavmarkCli {

// Adds --items classic|all (default classic), writing into itemSet.
void AddItemSetOption(CLI::App& app, NavmarkItems::ItemSet& itemSet);

} // namespace NavmarkCli
