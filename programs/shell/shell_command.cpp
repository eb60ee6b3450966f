#include "programs/shell/shell_command.h"

#include "facade/link_kind_name.h"
#include "programs/shell/shell_error.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>

namespace NavmarkShell {

namespace {

using NavmarkIEHelper::LinkKind;

struct ActionName {
    std::string_view strName;
    ActionKind kind;
};

constexpr std::array<ActionName, 7> kActions{{
    {"follow", ActionKind::Follow},
    {"press", ActionKind::Press},
    {"check", ActionKind::Check},
    {"uncheck", ActionKind::Uncheck},
    {"choose", ActionKind::Choose},
    {"select", ActionKind::Select},
    {"type", ActionKind::Type},
}};

constexpr std::array<LinkKind, 11> kKinds{
    LinkKind::Link,   LinkKind::Ref,      LinkKind::Applet,   LinkKind::Form,
    LinkKind::Button, LinkKind::TextBox,  LinkKind::CheckBox, LinkKind::RadioButton,
    LinkKind::Image,  LinkKind::ComboBox, LinkKind::Embed};

std::string Lower(std::string_view str) {
    std::string strLower(str);
    std::transform(strLower.begin(), strLower.end(), strLower.begin(), [](unsigned char ch) {
        return static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch);
    });
    return strLower;
}

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// The first word of str and what follows it, blanks around it dropped.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view str) {
    std::size_t nStart = 0;
    while (nStart < str.size() && IsBlank(str[nStart])) {
        ++nStart;
    }
    std::size_t nEnd = nStart;
    while (nEnd < str.size() && !IsBlank(str[nEnd])) {
        ++nEnd;
    }
    std::size_t nRest = nEnd;
    while (nRest < str.size() && IsBlank(str[nRest])) {
        ++nRest;
    }
    std::size_t nRestEnd = str.size();
    while (nRestEnd > nRest && IsBlank(str[nRestEnd - 1])) {
        --nRestEnd;
    }
    return {str.substr(nStart, nEnd - nStart), str.substr(nRest, nRestEnd - nRest)};
}

// What follows the first nWords words of str and the one blank after them, kept as it is.
std::string_view AfterWords(std::string_view str, int nWords) {
    std::size_t nAt = 0;
    for (int i = 0; i < nWords; ++i) {
        while (nAt < str.size() && IsBlank(str[nAt])) {
            ++nAt;
        }
        while (nAt < str.size() && !IsBlank(str[nAt])) {
            ++nAt;
        }
    }
    return nAt < str.size() ? str.substr(nAt + 1) : std::string_view();
}

// A plain decimal number: digits only, at most nine of them.
std::optional<int> Number(std::string_view str) {
    if (str.empty() || str.size() > 9 || str.find_first_not_of("0123456789") != str.npos) {
        return std::nullopt;
    }
    int nValue = 0;
    for (const char ch : str) {
        nValue = nValue * 10 + (ch - '0');
    }
    return nValue;
}

// A range of item numbers: "10-40", "10-" (to the last), "-40" (from the first) or "7".
bool ParseRange(std::string_view str, Command& command) {
    const std::size_t nDash = str.find('-');
    if (nDash == std::string_view::npos) {
        const auto optNumber = Number(str);
        if (!optNumber) {
            return false;
        }
        command.optFrom = command.optTo = optNumber;
        return true;
    }
    const std::string_view strFrom = str.substr(0, nDash);
    const std::string_view strTo = str.substr(nDash + 1);
    const auto optFrom = Number(strFrom);
    const auto optTo = Number(strTo);
    if ((!strFrom.empty() && !optFrom) || (!strTo.empty() && !optTo) ||
        (strFrom.empty() && strTo.empty())) {
        return false;
    }
    if (optFrom && optTo && *optTo < *optFrom) {
        throw ShellError("bad_request", "the range " + std::string(str) + " ends before it starts");
    }
    command.optFrom = optFrom;
    command.optTo = optTo;
    return true;
}

// The commands that take nothing after their name, in lines and requests alike.
std::optional<CommandKind> ArgumentlessCommand(std::string_view strName) {
    constexpr std::pair<std::string_view, CommandKind> kCommands[] = {
        {"help", CommandKind::Help},       {"quit", CommandKind::Quit},
        {"back", CommandKind::Back},       {"forward", CommandKind::Forward},
        {"history", CommandKind::History}, {"reload", CommandKind::Reload}};
    for (const auto& [strCommand, kind] : kCommands) {
        if (strCommand == strName) {
            return kind;
        }
    }
    return std::nullopt;
}

LinkKind KindNamed(std::string_view strName) {
    for (const LinkKind kind : kKinds) {
        if (Lower(NavmarkIEHelper::LinkKindName(kind)) == Lower(strName)) {
            return kind;
        }
    }
    throw ShellError("bad_request", "no item kind is called \"" + std::string(strName) +
                                        "\" (Link, Ref, TextBox, ComboBox, ...)");
}

std::optional<ActionKind> ActionNamed(std::string_view strName) {
    for (const ActionName& action : kActions) {
        if (action.strName == strName) {
            return action.kind;
        }
    }
    return std::nullopt;
}

void CheckTextLength(const std::string& strText) {
    if (strText.size() > kMaxRequestBytes) {
        throw ShellError("bad_request", "the text is longer than 1 MiB");
    }
}

} // namespace

std::optional<Command> ParseCommandLine(std::string_view strLine) {
    const auto [strWord, strRest] = SplitWord(strLine);
    if (strWord.empty()) {
        return std::nullopt;
    }
    const std::string strName = Lower(strWord);
    Command command;
    if (strName == "open") {
        if (strRest.empty()) {
            throw ShellError("bad_request", "open needs a file or an address");
        }
        command.kind = CommandKind::Open;
        command.strArgument = std::string(strRest);
    } else if (strName == "list") {
        command.kind = CommandKind::List;
        std::string_view strKinds = strRest;
        bool bRange = false;
        while (!strKinds.empty()) {
            const auto [strWordHere, strMore] = SplitWord(strKinds);
            const bool bDigitOrDash = strWordHere.front() == '-' ||
                                      (strWordHere.front() >= '0' && strWordHere.front() <= '9');
            if (bDigitOrDash) {
                if (bRange) {
                    throw ShellError("bad_request", "list takes one range of numbers (list 10-40)");
                }
                if (!ParseRange(strWordHere, command)) {
                    throw ShellError("bad_request", "\"" + std::string(strWordHere) +
                                                        "\" is no range of numbers (10-40, 10-, "
                                                        "-40 or 7)");
                }
                bRange = true;
            } else {
                command.vecKinds.push_back(KindNamed(strWordHere));
            }
            strKinds = strMore;
        }
    } else if (strName == "find") {
        if (strRest.empty()) {
            throw ShellError("bad_request", "find needs a text to look for");
        }
        command.kind = CommandKind::Find;
        command.strArgument = std::string(strRest);
    } else if (const auto optKind = ArgumentlessCommand(strName == "?"      ? "help"
                                                        : strName == "exit" ? "quit"
                                                                            : strName)) {
        command.kind = *optKind;
    } else if (strName == "marks") {
        if (strRest.empty()) {
            throw ShellError("bad_request", "marks needs the PNG file to write (marks FILE.png)");
        }
        command.kind = CommandKind::Marks;
        command.strArgument = std::string(strRest);
    } else if (const auto optAction = ActionNamed(strName)) {
        command.kind = CommandKind::Act;
        command.action.kind = *optAction;
        const auto [strNumber, strText] = SplitWord(strRest);
        const auto optItem = Number(strNumber);
        if (!optItem) {
            throw ShellError("bad_request", strName + " needs an item number (" + strName + " N" +
                                                (*optAction == ActionKind::Type     ? " TEXT"
                                                 : *optAction == ActionKind::Select ? " OPTION"
                                                                                    : "") +
                                                ")");
        }
        command.nItem = *optItem;
        if (*optAction == ActionKind::Type) {
            // The text as typed after the number: one blank separates them; the rest is kept.
            command.action.strText = std::string(AfterWords(strLine, 2));
            CheckTextLength(command.action.strText);
        } else if (*optAction == ActionKind::Select) {
            if (strText.empty()) {
                throw ShellError("bad_request", "select needs an option: its text or number");
            }
            command.action.optOption = Number(strText);
            command.action.strText = std::string(strText);
        } else if (!strText.empty()) {
            throw ShellError("bad_request", strName + " takes an item number alone");
        }
    } else {
        throw ShellError("unknown_command",
                         "no command is called \"" + std::string(strWord) + "\" (see help)");
    }
    return command;
}

Command ParseJsonRequest(std::string_view strLine) {
    using json = nlohmann::json;
    // The keys met so far in each object open at that point, innermost last: a key given
    // twice, and a NUL in a key or a string, make a request that means nothing certain.
    std::vector<std::unordered_set<std::string>> vecOpenObjects;
    std::optional<std::string> optRefusal;
    const json::parser_callback_t fnCheck = [&](int, json::parse_event_t event, json& parsed) {
        if (optRefusal) {
            return true;
        }
        if (event == json::parse_event_t::object_start) {
            vecOpenObjects.emplace_back();
        } else if (event == json::parse_event_t::object_end && !vecOpenObjects.empty()) {
            vecOpenObjects.pop_back();
        } else if (event == json::parse_event_t::key && parsed.is_string() &&
                   !vecOpenObjects.empty()) {
            const std::string& strKey = parsed.get_ref<const std::string&>();
            auto& vecKeys = vecOpenObjects.back();
            if (strKey.find('\0') != std::string::npos) {
                optRefusal = "a key holds a NUL character";
            } else if (!vecKeys.insert(strKey).second) {
                optRefusal = "the key \"" + strKey + "\" is given twice";
            }
        } else if (event == json::parse_event_t::value && parsed.is_string() &&
                   parsed.get_ref<const std::string&>().find('\0') != std::string::npos) {
            optRefusal = "a string holds a NUL character (\\u0000)";
        }
        return true;
    };
    const json request = json::parse(strLine, fnCheck, false);
    if (request.is_discarded()) {
        throw ShellError("bad_json", "the request is no JSON text");
    }
    if (optRefusal) {
        throw ShellError("bad_request", *optRefusal);
    }
    if (!request.is_object()) {
        throw ShellError("bad_request", "a request is a JSON object");
    }
    const auto field = [&request](const char* pszName) -> const json* {
        const auto it = request.find(pszName);
        return it == request.end() ? nullptr : &*it;
    };
    const auto text = [&](const char* pszName, bool bRequired) -> std::string {
        const json* pValue = field(pszName);
        if (pValue == nullptr && !bRequired) {
            return {};
        }
        if (pValue == nullptr || !pValue->is_string()) {
            throw ShellError("bad_request", std::string("\"") + pszName + "\" must be a string");
        }
        return pValue->get<std::string>();
    };
    const std::string strName = text("command", true);
    Command command;
    if (strName == "open") {
        command.kind = CommandKind::Open;
        command.strArgument = text("address", true);
        if (command.strArgument.empty()) {
            throw ShellError("bad_request", "\"address\" must not be empty");
        }
    } else if (strName == "list") {
        command.kind = CommandKind::List;
        if (const json* pKinds = field("kinds")) {
            if (!pKinds->is_array()) {
                throw ShellError("bad_request", "\"kinds\" must be an array of kind names");
            }
            for (const json& kind : *pKinds) {
                if (!kind.is_string()) {
                    throw ShellError("bad_request", "\"kinds\" must be an array of kind names");
                }
                command.vecKinds.push_back(KindNamed(kind.get<std::string>()));
            }
        }
        // The numbers shown: "from" and "to", both included, each optional.
        const auto bound = [&](const char* pszName) -> std::optional<int> {
            const json* pValue = field(pszName);
            if (pValue == nullptr) {
                return std::nullopt;
            }
            if (!pValue->is_number_integer() || pValue->get<std::int64_t>() < 0 ||
                pValue->get<std::int64_t>() > 999'999'999) {
                throw ShellError("bad_request",
                                 std::string("\"") + pszName + "\" must be an item number");
            }
            return pValue->get<int>();
        };
        command.optFrom = bound("from");
        command.optTo = bound("to");
        if (command.optFrom && command.optTo && *command.optTo < *command.optFrom) {
            throw ShellError("bad_request", "\"to\" is below \"from\"");
        }
    } else if (strName == "find") {
        command.kind = CommandKind::Find;
        command.strArgument = text("text", true);
    } else if (const auto optKind = ArgumentlessCommand(strName)) {
        command.kind = *optKind;
    } else if (strName == "marks") {
        command.kind = CommandKind::Marks;
        command.strArgument = text("file", true);
        if (command.strArgument.empty()) {
            throw ShellError("bad_request", "\"file\" must not be empty");
        }
    } else if (const auto optAction = ActionNamed(strName)) {
        command.kind = CommandKind::Act;
        command.action.kind = *optAction;
        const json* pItem = field("item");
        if (pItem == nullptr || !pItem->is_number_integer() || pItem->get<std::int64_t>() < 0 ||
            pItem->get<std::int64_t>() > 999'999'999) {
            throw ShellError("bad_request", "\"item\" must be an item number");
        }
        command.nItem = pItem->get<int>();
        if (*optAction == ActionKind::Type) {
            command.action.strText = text("text", true);
            CheckTextLength(command.action.strText);
        } else if (*optAction == ActionKind::Select) {
            const json* pOption = field("option");
            if (pOption != nullptr && pOption->is_number_integer() &&
                pOption->get<std::int64_t>() >= 0 && pOption->get<std::int64_t>() <= 999'999'999) {
                command.action.optOption = pOption->get<int>();
            } else if (pOption != nullptr && pOption->is_string()) {
                command.action.strText = pOption->get<std::string>();
            } else {
                throw ShellError("bad_request",
                                 "\"option\" must be an option's text or its number");
            }
        }
    } else {
        throw ShellError("unknown_command", "no command is called \"" + strName + "\"");
    }
    return command;
}

std::string HelpText() {
    return "Commands (N is an item's number in the list):\n"
           "  open FILE|ADDRESS   show a page and list its items\n"
           "  list [KIND...]      the items again, or those of the kinds named (Link TextBox ...)\n"
           "  list N-M [KIND...]  the items numbered N to M (also N-, -M, N), of those kinds\n"
           "  find TEXT           the items whose text holds TEXT (any case)\n"
           "  follow N            follow a link or a Ref\n"
           "  press N             press a button or an image button\n"
           "  check N, uncheck N  check or uncheck a check box\n"
           "  choose N            choose a radio button\n"
           "  select N OPTION     choose an option of a drop-down list by its text or number "
           "(from 0)\n"
           "  type N TEXT         type TEXT into a text box, in place of what it holds\n"
           "  back, forward       the page (or frame) shown before, or after, as a browser's\n"
           "                      history keeps them\n"
           "  history             the history's entries, the one shown marked\n"
           "  reload              the page read again\n"
           "  marks FILE.png      a picture of the page with every item's number at its place\n"
           "                      (--browser chromium)\n"
           "  help, quit\n";
}

} // namespace NavmarkShell
