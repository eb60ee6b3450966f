#include "programs/shell/shell_command.h"

#include "browser/text/ascii.h"
#include "facade/link_kind_name.h"
#include "programs/shell/shell_error.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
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
    return NavmarkBrowser::AsciiLower(str);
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

// A request's members as the JSON parser reports them, without a document of the request:
// taking one apart allocates, and must not when the stack unwinds from running out of memory.
// The members' own values are kept (an array's strings too); anything deeper only counts as
// a value of another type.
class RequestReader {
public:
    struct Value {
        enum class Type { String, Integer, Array, Other };
        Type type = Type::Other;
        std::string str;
        std::int64_t nInteger = -1; // Integer: -1 beyond the range of a signed 64-bit number
        std::vector<std::string> vecStrings;
        bool bOnlyStrings = true; // Array: every element is a string
    };

    bool IsObject() const { return m_bObject; }
    // Why the request means nothing certain, at any depth: a key given twice in one object, or
    // a NUL in a key or a string.
    const std::optional<std::string>& Refusal() const { return m_optRefusal; }
    // The member of that name, or null.
    const Value* Find(std::string_view strName) const {
        for (auto it = m_vecMembers.rbegin(); it != m_vecMembers.rend(); ++it) {
            if (it->first == strName) {
                return &it->second;
            }
        }
        return nullptr;
    }

    // The parser's events.
    bool null() { return Other(); }
    bool boolean(bool) { return Other(); }
    bool number_integer(std::int64_t n) {
        if (Scalar(Value::Type::Integer)) {
            m_vecMembers.back().second.nInteger = n;
        }
        return true;
    }
    bool number_unsigned(std::uint64_t n) {
        return number_integer(
            n > static_cast<std::uint64_t>(INT64_MAX) ? -1 : static_cast<std::int64_t>(n));
    }
    bool number_float(double, const std::string&) { return Other(); }
    bool string(std::string& str) {
        if (!m_optRefusal && str.find('\0') != std::string::npos) {
            m_optRefusal = "a string holds a NUL character (\\u0000)";
        }
        if (m_nDepth == 1 && !m_vecMembers.empty()) {
            Value& value = m_vecMembers.back().second;
            value.type = Value::Type::String;
            value.str = std::move(str);
        } else if (m_nDepth == 2 && m_bInArray) {
            m_vecMembers.back().second.vecStrings.push_back(std::move(str));
        }
        return true;
    }
    bool binary(nlohmann::json::binary_t&) { return Other(); }
    bool start_object(std::size_t) {
        m_vecOpenKeys.emplace_back();
        if (m_nDepth == 0) {
            m_bObject = true;
        } else {
            Nested();
        }
        ++m_nDepth;
        return true;
    }
    bool key(std::string& strKey) {
        if (!m_optRefusal && !m_vecOpenKeys.empty()) {
            if (strKey.find('\0') != std::string::npos) {
                m_optRefusal = "a key holds a NUL character";
            } else if (!m_vecOpenKeys.back().insert(strKey).second) {
                m_optRefusal = "the key \"" + strKey + "\" is given twice";
            }
        }
        if (m_nDepth == 1) {
            m_vecMembers.emplace_back(std::move(strKey), Value{});
            m_bInArray = false;
        }
        return true;
    }
    bool end_object() {
        if (!m_vecOpenKeys.empty()) {
            m_vecOpenKeys.pop_back();
        }
        --m_nDepth;
        return true;
    }
    bool start_array(std::size_t) {
        if (m_nDepth == 1 && !m_vecMembers.empty()) {
            m_vecMembers.back().second.type = Value::Type::Array;
            m_bInArray = true;
        } else if (m_nDepth > 0) {
            Nested();
        }
        ++m_nDepth;
        return true;
    }
    bool end_array() {
        --m_nDepth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) {
        return false;
    }

private:
    bool Other() {
        Scalar(Value::Type::Other);
        return true;
    }
    // A scalar value; true when it is a member's own (else an array member's element, or
    // deeper).
    bool Scalar(Value::Type type) {
        if (m_nDepth == 1 && !m_vecMembers.empty()) {
            m_vecMembers.back().second.type = type;
            return true;
        }
        if (m_nDepth == 2 && m_bInArray) {
            m_vecMembers.back().second.bOnlyStrings = false;
        }
        return false;
    }
    // An object or array inside a member's value.
    void Nested() {
        if (m_nDepth == 1 && !m_vecMembers.empty()) {
            m_vecMembers.back().second.type = Value::Type::Other;
        } else if (m_nDepth == 2 && m_bInArray) {
            m_vecMembers.back().second.bOnlyStrings = false;
        }
    }

    std::vector<std::pair<std::string, Value>> m_vecMembers;
    // The keys met so far in each object open at that point, innermost last.
    std::vector<std::unordered_set<std::string>> m_vecOpenKeys;
    std::optional<std::string> m_optRefusal;
    std::size_t m_nDepth = 0;
    bool m_bObject = false;
    bool m_bInArray = false; // the member being read is an array
};

Command ParseJsonRequest(std::string_view strLine) {
    using Value = RequestReader::Value;
    RequestReader request;
    if (!nlohmann::json::sax_parse(strLine, &request)) {
        throw ShellError("bad_json", "the request is no JSON text");
    }
    if (request.Refusal()) {
        throw ShellError("bad_request", *request.Refusal());
    }
    if (!request.IsObject()) {
        throw ShellError("bad_request", "a request is a JSON object");
    }
    const auto field = [&request](const char* pszName) { return request.Find(pszName); };
    const auto text = [&](const char* pszName, bool bRequired) -> std::string {
        const Value* pValue = field(pszName);
        if (pValue == nullptr && !bRequired) {
            return {};
        }
        if (pValue == nullptr || pValue->type != Value::Type::String) {
            throw ShellError("bad_request", std::string("\"") + pszName + "\" must be a string");
        }
        return pValue->str;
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
        if (const Value* pKinds = field("kinds")) {
            if (pKinds->type != Value::Type::Array || !pKinds->bOnlyStrings) {
                throw ShellError("bad_request", "\"kinds\" must be an array of kind names");
            }
            for (const std::string& strKind : pKinds->vecStrings) {
                command.vecKinds.push_back(KindNamed(strKind));
            }
        }
        // The numbers shown: "from" and "to", both included, each optional.
        const auto bound = [&](const char* pszName) -> std::optional<int> {
            const Value* pValue = field(pszName);
            if (pValue == nullptr) {
                return std::nullopt;
            }
            if (pValue->type != Value::Type::Integer || pValue->nInteger < 0 ||
                pValue->nInteger > 999'999'999) {
                throw ShellError("bad_request",
                                 std::string("\"") + pszName + "\" must be an item number");
            }
            return static_cast<int>(pValue->nInteger);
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
        const Value* pItem = field("item");
        if (pItem == nullptr || pItem->type != Value::Type::Integer || pItem->nInteger < 0 ||
            pItem->nInteger > 999'999'999) {
            throw ShellError("bad_request", "\"item\" must be an item number");
        }
        command.nItem = static_cast<int>(pItem->nInteger);
        if (*optAction == ActionKind::Type) {
            command.action.strText = text("text", true);
            CheckTextLength(command.action.strText);
        } else if (*optAction == ActionKind::Select) {
            const Value* pOption = field("option");
            if (pOption != nullptr && pOption->type == Value::Type::Integer &&
                pOption->nInteger >= 0 && pOption->nInteger <= 999'999'999) {
                command.action.optOption = static_cast<int>(pOption->nInteger);
            } else if (pOption != nullptr && pOption->type == Value::Type::String) {
                command.action.strText = pOption->str;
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
           "(from 0);\n"
           "                      in a list of several choices, take it in or out\n"
           "  type N TEXT         type TEXT into a text box, in place of what it holds (a file\n"
           "                      input takes no typed text)\n"
           "  back, forward       the page (or frame) shown before, or after, as a browser's\n"
           "                      history keeps them\n"
           "  history             the history's entries, the one shown marked\n"
           "  reload              the page read again\n"
           "  marks FILE.png      a picture of the page with every item's number at its place\n"
           "                      (--browser chromium)\n"
           "  help, quit\n";
}

} // namespace NavmarkShell
