#include "programs/common/item_set_option.h"

#include <map>
#include <string>

namespace NavmarkCli {

void AddItemSetOption(CLI::App& app, NavmarkItems::ItemSet& itemSet) {
    const std::map<std::string, NavmarkItems::ItemSet> mapSets{
        {"classic", NavmarkItems::ItemSet::Classic}, {"all", NavmarkItems::ItemSet::All}};
    app.add_option("--items", itemSet,
                   "the items: classic (the default: text boxes of type text, input buttons, "
                   "check boxes, the first radio button of each form, image buttons and "
                   "drop-down lists; empty text boxes receive the labels str_a, str_b, ... as "
                   "their values) or all (every control a user can act on: every text-like "
                   "input, textareas, buttons of every kind, every check box and radio button, "
                   "every list, file inputs; nothing is written into the page)")
        ->transform(CLI::CheckedTransformer(mapSets, CLI::ignore_case))
        ->type_name("SET");
}

} // namespace NavmarkCli
