// The commands as typed and as JSON requests: what each line asks for, and the error code of
// each line that cannot be used.
#include "programs/shell/shell_command.h"
#include "programs/shell/shell_error.h"

#include <gtest/gtest.h>

namespace {

using NavmarkShell::ActionKind;
using NavmarkShell::CommandKind;
using NavmarkShell::ShellError;

// One typed line and the command it must give. The text is compared even for actions that take
// none, where it must be empty.
struct ActCase {
    const char* pszLine;
    ActionKind action;
    int nItem;
    const char* pszText;
    int nOption; // -1: none
};

class TypedAction : public testing::TestWithParam<ActCase> {};

TEST_P(TypedAction, GivesTheActionItemAndText) {
    const ActCase& c = GetParam();
    const auto optCommand = NavmarkShell::ParseCommandLine(c.pszLine);
    ASSERT_TRUE(optCommand);
    EXPECT_EQ(optCommand->kind, CommandKind::Act);
    EXPECT_EQ(optCommand->action.kind, c.action);
    EXPECT_EQ(optCommand->nItem, c.nItem);
    EXPECT_EQ(optCommand->action.strText, c.pszText);
    // Turns a missing option into -1, the table's mark for none, so that one comparison covers
    // both cases.
    EXPECT_EQ(optCommand->action.optOption.value_or(-1), c.nOption);
}

// Blanks around the command word and number are dropped, but for type one blank after the number
// ends it and the rest is text: "type 6 Jane  Austen " keeps its last blank. A select argument is
// kept as text and, when it is a number, also as an option: "select 8 2" gives "2" and 2, "select
// 8 Films" only the text.
INSTANTIATE_TEST_SUITE_P(
    Lines, TypedAction,
    testing::Values(ActCase{"follow 3", ActionKind::Follow, 3, "", -1},
                    ActCase{"  press   10  ", ActionKind::Press, 10, "", -1},
                    ActCase{"check 15", ActionKind::Check, 15, "", -1},
                    ActCase{"uncheck 15", ActionKind::Uncheck, 15, "", -1},
                    ActCase{"choose 14", ActionKind::Choose, 14, "", -1},
                    // The text after the number is kept as typed, inner and outer blanks too.
                    ActCase{"type 6 Jane  Austen ", ActionKind::Type, 6, "Jane  Austen ", -1},
                    ActCase{"type 6", ActionKind::Type, 6, "", -1},
                    ActCase{"type 6 <script>alert(1)</script>", ActionKind::Type, 6,
                            "<script>alert(1)</script>", -1},
                    ActCase{"select 8 Films", ActionKind::Select, 8, "Films", -1},
                    ActCase{"select 8 2", ActionKind::Select, 8, "2", 2},
                    ActCase{"select 18 Choose a language…", ActionKind::Select, 18,
                            "Choose a language…", -1}));

TEST(TypedCommand, ListsKindsInAnyCaseAndFindsText) {
    const auto optList = NavmarkShell::ParseCommandLine("list textbox ComboBox");
    ASSERT_TRUE(optList);
    EXPECT_EQ(optList->kind, CommandKind::List);
    EXPECT_EQ(optList->vecKinds, (std::vector{NavmarkIEHelper::LinkKind::TextBox,
                                              NavmarkIEHelper::LinkKind::ComboBox}));
    // The range may stand between kinds; it fills optFrom and optTo and is not counted among the
    // kinds, which stay two.
    const auto optRange = NavmarkShell::ParseCommandLine("list Link 10-40 TextBox");
    ASSERT_TRUE(optRange);
    EXPECT_EQ(optRange->optFrom, 10);
    EXPECT_EQ(optRange->optTo, 40);
    EXPECT_EQ(optRange->vecKinds.size(), 2u);
    const auto optOpen = NavmarkShell::ParseCommandLine("list 41-");
    ASSERT_TRUE(optOpen);
    EXPECT_EQ(optOpen->optFrom, 41);
    // No upper end is kept as an empty optional and not as a large number.
    EXPECT_FALSE(optOpen->optTo);
    EXPECT_EQ(NavmarkShell::ParseCommandLine("forward")->kind, CommandKind::Forward);
    EXPECT_EQ(NavmarkShell::ParseCommandLine("history")->kind, CommandKind::History);
    const auto optFind = NavmarkShell::ParseCommandLine("find reading list");
    ASSERT_TRUE(optFind);
    EXPECT_EQ(optFind->strArgument, "reading list");
    // Blank input is not an error: it gives no command, where an unknown word throws.
    EXPECT_FALSE(NavmarkShell::ParseCommandLine("   "));
}

// Used for both typed lines and JSON requests; in each case the parser must throw a ShellError
// with this code.
struct BadLine {
    const char* pszLine;
    const char* pszCode;
};

class BadTypedLine : public testing::TestWithParam<BadLine> {};

TEST_P(BadTypedLine, IsRefusedWithItsCode) {
    try {
        NavmarkShell::ParseCommandLine(GetParam().pszLine);
        // Reached only when the parser returns; FAIL does not throw by default, so the handler
        // below does not catch it.
        FAIL() << "accepted";
    } catch (const ShellError& error) {
        EXPECT_EQ(error.Code(), GetParam().pszCode) << error.what();
    }
}

// Only an unknown first word gives its own code; a known command with a missing, extra or
// malformed argument gives "bad_request". 99999999999 is all digits but too large for a 32-bit
// int. A range fails when reversed (40-10), given twice, or without either end ("-").
INSTANTIATE_TEST_SUITE_P(
    Lines, BadTypedLine,
    testing::Values(BadLine{"fly 3", "unknown_command"}, BadLine{"follow", "bad_request"},
                    BadLine{"follow x", "bad_request"}, BadLine{"follow -1", "bad_request"},
                    BadLine{"follow 99999999999", "bad_request"},
                    BadLine{"follow 3 4", "bad_request"}, BadLine{"select 8", "bad_request"},
                    BadLine{"open", "bad_request"}, BadLine{"find", "bad_request"},
                    BadLine{"marks", "bad_request"}, BadLine{"list Links", "bad_request"},
                    BadLine{"list 40-10", "bad_request"}, BadLine{"list 1-2 3-4", "bad_request"},
                    BadLine{"list -", "bad_request"}, BadLine{"list 1-x", "bad_request"},
                    BadLine{"list 10-20-30", "bad_request"}));

class BadRequest : public testing::TestWithParam<BadLine> {};

TEST_P(BadRequest, IsRefusedWithItsCode) {
    try {
        NavmarkShell::ParseJsonRequest(GetParam().pszLine);
        FAIL() << "accepted";
    } catch (const ShellError& error) {
        EXPECT_EQ(error.Code(), GetParam().pszCode) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, BadRequest,
    testing::Values(
        BadLine{"{", "bad_json"}, BadLine{"follow 3", "bad_json"},
        BadLine{"[\"follow\", 3]", "bad_request"}, BadLine{"{}", "bad_request"},
        BadLine{R"({"command": 7})", "bad_request"},
        BadLine{R"({"command": "fly"})", "unknown_command"},
        BadLine{R"({"command": "follow"})", "bad_request"},
        BadLine{R"({"command": "follow", "item": "3"})", "bad_request"},
        BadLine{R"({"command": "follow", "item": -1})", "bad_request"},
        BadLine{R"({"command": "follow", "item": 1.5})", "bad_request"},
        BadLine{R"({"command": "type", "item": 6})", "bad_request"},
        BadLine{R"({"command": "type", "item": 6, "text": 5})", "bad_request"},
        BadLine{R"({"command": "select", "item": 8, "option": true})", "bad_request"},
        BadLine{R"({"command": "open", "address": ""})", "bad_request"},
        BadLine{R"({"command": "marks"})", "bad_request"},
        BadLine{R"({"command": "marks", "file": ""})", "bad_request"},
        BadLine{R"({"command": "list", "kinds": "Link"})", "bad_request"},
        BadLine{R"({"command": "list", "kinds": ["Nothing"]})", "bad_request"},
        BadLine{R"({"command": "list", "kinds": ["Link", null]})", "bad_request"},
        BadLine{R"({"command": "list", "kinds": [["Link"]]})", "bad_request"},
        BadLine{R"({"command": "follow", "item": {"n": 3}})", "bad_request"},
        BadLine{R"({"command": "follow", "item": 18446744073709551615})", "bad_request"},
        BadLine{R"({"command": "follow", "item": 3} x)", "bad_json"},
        BadLine{R"("follow")", "bad_request"},
        BadLine{R"({"command": "list", "from": 5, "to": 4})", "bad_request"},
        BadLine{R"({"command": "list", "from": "5"})", "bad_request"},
        // A NUL in any string, a key given twice, at any depth.
        BadLine{R"({"command": "open", "address": "index.html\u0000.png"})", "bad_request"},
        BadLine{R"({"command": "marks", "file": "mk/nul.png\u0000.txt"})", "bad_request"},
        BadLine{R"({"command": "type", "item": 6, "text": "line1\u0000x"})", "bad_request"},
        BadLine{R"({"command": "help", "x\u0000": 1})", "bad_request"},
        BadLine{R"({"command": "help", "extra": ["a\u0000"]})", "bad_request"},
        BadLine{R"({"command": "help", "command": "quit"})", "bad_request"},
        BadLine{R"({"command": "help", "extra": {"a": 1, "a": 2}})", "bad_request"}));

TEST(JsonRequest, CarriesTextAndOptionsAsGiven) {
    const auto type =
        NavmarkShell::ParseJsonRequest(R"({"command":"type","item":6,"text":"a\"b\n';--"})");
    EXPECT_EQ(type.action.kind, ActionKind::Type);
    EXPECT_EQ(type.nItem, 6);
    EXPECT_EQ(type.action.strText, "a\"b\n';--");
    const auto byNumber =
        NavmarkShell::ParseJsonRequest(R"({"command":"select","item":8,"option":1})");
    // The JSON type decides: the number 1 is an option number, while the string "1" below is only
    // text. Typed lines cannot tell these apart, so "select 8 2" sets both.
    EXPECT_EQ(byNumber.action.optOption, 1);
    const auto byText =
        NavmarkShell::ParseJsonRequest(R"({"command":"select","item":8,"option":"1"})");
    EXPECT_FALSE(byText.action.optOption);
    EXPECT_EQ(byText.action.strText, "1");
    // Members of other names and deeper values are passed over.
    const auto listed = NavmarkShell::ParseJsonRequest(
        R"({"command":"follow","extra":{"kinds":[1,{"item":2}]},"item":5})");
    // The item 2 inside "extra" comes first in the line, yet only the top-level 5 may count.
    EXPECT_EQ(listed.nItem, 5);
    const auto kinds = NavmarkShell::ParseJsonRequest(
        R"({"command":"list","kinds":["Link","TextBox"],"note":[null,true,1.5]})");
    EXPECT_EQ(kinds.vecKinds.size(), 2u);
    // The same key in objects side by side, other escapes and text outside ASCII stay.
    const auto nested = NavmarkShell::ParseJsonRequest(
        R"({"command":"type","item":6,"text":"Zo\u00e9 東京\u0001","x":[{"a":1},{"a":2}]})");
    EXPECT_EQ(nested.action.strText, "Zo\xc3\xa9 東京\x01");
    const auto range = NavmarkShell::ParseJsonRequest(R"({"command":"list","from":3,"to":9})");
    EXPECT_EQ(range.optFrom, 3);
    EXPECT_EQ(range.optTo, 9);
}

} // namespace
