// An item's state (its address, type, states and value) as the outputs show it. A password
// box's value is never shown: the list and the tab-separated values show a bullet for each of
// its characters, and JSON leaves it out unless asked.
#pragma once

#include "programs/common/json_writer.h"
#include "programs/common/scan_result.h"

#include <string>

namespace NavmarkCli {

// A password's value as the list shows it: one bullet for each character.
std::string MaskedPassword(std::string_view strValue);

// One line's summary for the list: "email, required, value \"x\"", "checked", "→ ADDRESS"...;
// empty for an item without state.
std::string StateSummary(const ItemState& state);

// Writes the state's members into the item's JSON object open in json: address, input_type,
// checked, disabled, required, group, value (a password's only with bShowPasswords), chosen.
void WriteStateJson(JsonWriter& json, const ItemState& state, bool bShowPasswords);

// The header of the state's tab-separated columns (each after a tab), and one row's values.
inline constexpr std::string_view kStateTsvHeader =
    "\taddress\tinput_type\tchecked\tdisabled\trequired\tgroup\tvalue";
void AppendStateTsv(std::string& strOut, const ItemState& state);

} // namespace NavmarkCli
