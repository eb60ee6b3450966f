#include "programs/common/item_set_option.h"

#include <CLI/CLI.hpp>
#include <string>

namespace NavmarkCli {

void AddItemSetOption(CLI::App& app, const NamedOptions& named, NavmarkItems::ItemSet& itemSet) {
    if (!named.Names("--items")) {
        return;
    }
    app.add_option_function<std::string>(
           "--items",
           [&itemSet](const std::string& strSet) {
               itemSet =
                   strSet == "all" ? NavmarkItems::ItemSet::All : NavmarkItems::ItemSet::Classic;
           },
           "the items: classic (the default: text boxes of type text, input buttons, "
           "check boxes, the first radio button of each form, image buttons and "
           "drop-down lists; empty text boxes receive the labels str_a, str_b, ... as "
           "their values) or all (every control a user can act on: every text-like "
           "input, textareas, buttons of every kind, every check box and radio button, "
           "every list, file inputs; nothing is written into the page)")
        ->check(CLI::IsMember({"classic", "all"}))
        ->type_name("SET");
}

} // namespace NavmarkCli
