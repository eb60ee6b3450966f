// The session's commands, read from a typed line or from a JSON request.
#pragma once

#include "facade/link_kind.h"
#include "programs/shell/page_backend.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NavmarkShell {

enum class CommandKind { Open, List, Find, Help, Quit, Back, Forward, History, Reload, Marks, Act };

struct Command {
    CommandKind kind = CommandKind::Help;
    std::string strArgument; // Open: the address; Find: the text; Marks: the file
    std::vector<NavmarkIEHelper::LinkKind> vecKinds; // List: the kinds shown (empty: all)
    // List: the numbers shown, from and to (both included; none: from the first, to the last).
    std::optional<int> optFrom;
    std::optional<int> optTo;
    int nItem = -1; // Act: the item's number
    Action action;  // Act
};

// The longest request line read, and the longest text typed into a field.
constexpr std::size_t kMaxRequestBytes = std::size_t{1} << 20;

// A typed line: "follow 3", "type 6 Jane Austen", "select 8 Films", "list Link TextBox",
// "list 10-40 Link".
// Returns nothing for an empty line; throws ShellError (bad_request, unknown_command).
std::optional<Command> ParseCommandLine(std::string_view strLine);

// One JSON object: {"command": "type", "item": 6, "text": "Jane Austen"}. Throws ShellError
// (bad_json, bad_request, unknown_command); a key given twice in an object and a NUL in any
// string or key are bad_request.
Command ParseJsonRequest(std::string_view strLine);

// The commands, for help.
std::string HelpText();

} // namespace NavmarkShell
