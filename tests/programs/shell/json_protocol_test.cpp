// The JSON protocol end to end over the example site: one answer line per request, every
// error an object with a code and a message, a clean end at the end of the input.
#include "programs/shell/navmark_shell.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

struct Exchange {
    std::string strRequest;
    std::string strCode; // empty: answered without an error
};

// Sends all requests as one input text, lets the shell run until it stops, then reads its output
// back line by line. No request can therefore depend on an earlier answer. The caller gets one
// entry per output line, and the exit code through nExit.
std::vector<nlohmann::json> RunJsonSession(const std::vector<Exchange>& vecExchanges, int& nExit) {
    std::string strInput;
    for (const Exchange& exchange : vecExchanges) {
        // The newline ends a request, so a request must hold none itself. The ones built with
        // dump() qualify, as dump() without an indent writes a single line.
        strInput += exchange.strRequest + "\n";
    }
    std::istringstream in(strInput);
    std::ostringstream out;
    std::ostringstream err;
    const char* const argv[] = {"navmark-shell", "--json"};
    nExit = NavmarkShell::RunNavmarkShell(2, argv, in, out, err, false, false);
    std::vector<nlohmann::json> vecAnswers;
    std::istringstream lines(out.str());
    for (std::string strLine; std::getline(lines, strLine);) {
        // The final false turns exceptions off: a line that is not JSON becomes a discarded value,
        // which still counts as an answer and then fails the is_object() check.
        vecAnswers.push_back(nlohmann::json::parse(strLine, nullptr, false));
    }
    return vecAnswers;
}

TEST(JsonProtocol, AnswersEveryRequestOnOneLineAndEndsAtTheEndOfInput) {
    const std::string strMain = std::string(NAVMARK_EXAMPLE_PAGES) + "/main.html";
    const std::vector<Exchange> vecExchanges{
        {R"({"command": "list"})", "no_page"},
        {nlohmann::json{{"command", "open"}, {"address", strMain}}.dump(), ""},
        {R"({"command": "type", "item": 6, "text": "Persuasion \"1817\""})", ""},
        {R"({"command": "select", "item": 8, "option": "Films"})", ""},
        {R"({"command": "select", "item": 8, "option": "Plays"})", "no_option"},
        {R"({"command": "press", "item": 9})", "needs_live_page"},
        {R"({"command": "follow", "item": 6})", "wrong_kind"},
        {R"({"command": "follow", "item": 290})", "no_item"},
        {R"({"command": "follow", "item": 4})", "needs_live_page"},
        {R"({"command": "fly"})", "unknown_command"},
        {R"({"command": "follow"})", "bad_request"},
        {R"(follow 3)", "bad_json"},
        {nlohmann::json{{"command", "open"},
                        {"address", std::string(NAVMARK_EXAMPLE_PAGES) + "/nowhere/at/all.html"}}
             .dump(),
         "load_failed"},
        {R"({"command": "open", "address": "/etc/hostname"})", "outside_root"},
        {R"({"command": "forward"})", "no_history"},
        {R"({"command": "history"})", ""},
        {R"({"command": "list", "from": 27, "kinds": ["TextBox"]})", ""},
        {R"({"command": "open", "address": "index.html\u0000.png"})", "bad_request"},
        {R"({"command": "help", "command": "quit"})", "bad_request"},
        // The page shown stays when another cannot be opened.
        {R"({"command": "find", "text": "PERSUASION"})", ""},
    };
    int nExit = -1;
    const auto vecAnswers = RunJsonSession(vecExchanges, nExit);
    EXPECT_EQ(nExit, 0);
    // Stops the test here on a wrong count, because the loop uses one index for both vectors and a
    // lost or extra line would pair answers with the wrong requests.
    ASSERT_EQ(vecAnswers.size(), vecExchanges.size());
    for (std::size_t i = 0; i < vecAnswers.size(); ++i) {
        const nlohmann::json& answer = vecAnswers[i];
        ASSERT_TRUE(answer.is_object()) << vecExchanges[i].strRequest;
        if (vecExchanges[i].strCode.empty()) {
            // The default is the opposite of what is expected, here and in the other branch, so an
            // answer without "ok" fails in both cases.
            EXPECT_EQ(answer.value("ok", false), true) << answer.dump();
        } else {
            EXPECT_EQ(answer.value("ok", true), false) << answer.dump();
            // This must stop the test when it fails: operator[] on a const object may not be used
            // with a key that is absent.
            ASSERT_TRUE(answer.contains("error")) << answer.dump();
            EXPECT_EQ(answer["error"].value("code", ""), vecExchanges[i].strCode) << answer.dump();
            EXPECT_FALSE(answer["error"].value("message", "").empty());
        }
    }
    // The open answer carries the whole list with kinds, indices and texts (the news frame's
    // five items last).
    const nlohmann::json& items = vecAnswers[1].at("items");
    // With 29 items and the frame's five at the end, that frame holds items 24 to 28. The range
    // request further down relies on this.
    ASSERT_EQ(items.size(), 29u);
    // Compares the whole object, so a field added to or dropped from a text box item fails here
    // too. This answer was given before the typing, hence the label as value.
    EXPECT_EQ(items[6], (nlohmann::json{{"index", 6},
                                        {"kind", "TextBox"},
                                        {"document", 0},
                                        {"main_index", 0},
                                        {"sub_index", 1},
                                        {"text", "str_a"},
                                        {"input_type", "text"},
                                        {"disabled", false},
                                        {"required", false},
                                        {"value", "str_a"}}));
    // The typed text arrives as it was sent.
    const nlohmann::json& changes = vecAnswers[2].at("changes");
    ASSERT_EQ(changes.size(), 1u);
    // The request carried the inner quotes as JSON escapes; they must come back as plain quotes
    // after parsing.
    EXPECT_EQ(changes[0].value("text", ""), "Persuasion \"1817\"");
    EXPECT_EQ(changes[0].value("was", ""), "str_a");
    EXPECT_EQ(vecAnswers[3].at("changes")[0].value("text", ""), "Films");
    // The word is sent in capitals, while the text typed earlier has only its first letter so.
    // Exactly one item may match, on the page that outlasted the failed opens.
    EXPECT_EQ(vecAnswers.back().at("items").size(), 1u);
    // history: the one page shown; list from 27 of the text boxes: the news frame's box.
    const auto itHistory =
        std::find_if(vecExchanges.begin(), vecExchanges.end(), [](const Exchange& exchange) {
            // Looks only at the request text. The forward entry has "history" in its expected code
            // alone, so it is not found by mistake.
            return exchange.strRequest.find("history") != std::string::npos;
        });
    const nlohmann::json& history =
        vecAnswers[static_cast<std::size_t>(itHistory - vecExchanges.begin())].at("history");
    // The refused opens and the refused forward must leave no entries behind.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].value("current", false), true);
    // The + 1 takes the answer after the history one, so the ranged list request has to stay
    // directly below history in the table.
    const nlohmann::json& ranged =
        vecAnswers[static_cast<std::size_t>(itHistory - vecExchanges.begin()) + 1].at("items");
    ASSERT_EQ(ranged.size(), 1u);
    // The start of the range is included, and the item keeps its number in the page instead of
    // being counted from 0 again.
    EXPECT_EQ(ranged[0].value("index", 0), 27);
}

TEST(JsonProtocol, QuitEndsTheSessionAndABadCommandLineIsAUsageError) {
    int nExit = -1;
    // The second request is there to be left unread: a single answer shows that nothing after quit
    // was handled. The codes in this table are not compared.
    const auto vecAnswers = RunJsonSession({{R"({"command": "quit"})", ""}, {"{}", ""}}, nExit);
    EXPECT_EQ(nExit, 0);
    ASSERT_EQ(vecAnswers.size(), 1u);
    EXPECT_EQ(vecAnswers[0].value("quit", false), true);

    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const char* const argv[] = {"navmark-shell", "--browser", "netscape"};
    EXPECT_EQ(NavmarkShell::RunNavmarkShell(3, argv, in, out, err, false, false), 2);
    EXPECT_NE(err.str().find("--help"), std::string::npos) << err.str();
}

// A page whose frame is not loaded whole is shown as it stands, and says so: in the JSON
// answer at the top and on the document, and in a person's table beside the document.
TEST(JsonProtocol, APageNotLoadedWholeSaysSo) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path pathDir =
        std::filesystem::temp_directory_path() / ("navmark-shell-" + std::to_string(::getpid()));
    std::filesystem::create_directories(pathDir);
    // The unnamed stream closes at the end of the statement, so the file is fully written before
    // the shell reads it. At 48 bytes it fits the limit of 500 used below.
    std::ofstream(pathDir / "page.html") << "<a href=x>link</a><iframe src=big.html></iframe>";
    // 17 bytes of markup and 600 spaces make 617, over the limit of 500, so only the frame is cut
    // off.
    std::ofstream(pathDir / "big.html") << "<a href=y>big</a>" << std::string(600, ' ');
    const std::string strOpen =
        nlohmann::json{{"command", "open"}, {"address", (pathDir / "page.html").string()}}.dump();
    // The JSON round opens the page by a request; the other round names it on the command line and
    // asks for the list.
    for (const bool bJson : {true, false}) {
        std::istringstream in(bJson ? strOpen + "\n" : "list\n");
        std::ostringstream out;
        std::ostringstream err;
        // Kept in a named string because vecArgv stores only a pointer to its characters, which
        // must stay valid during the run.
        const std::string strPage = (pathDir / "page.html").string();
        std::vector<const char*> vecArgv{"navmark-shell", "--max-file-bytes", "500"};
        vecArgv.push_back(bJson ? "--json" : strPage.c_str());
        // A page that is not whole is still no failure of the shell, so both rounds must exit with
        // 0.
        ASSERT_EQ(NavmarkShell::RunNavmarkShell(static_cast<int>(vecArgv.size()), vecArgv.data(),
                                                in, out, err, false, false),
                  0)
            << err.str();
        if (bJson) {
            // Parsing the whole output as one value also checks that there was just one answer; a
            // second one would make parse throw.
            const auto answer = nlohmann::json::parse(out.str());
            EXPECT_EQ(answer.at("complete"), false);
            // The page itself was read in full. One incomplete document is enough to make the
            // answer's top flag false.
            EXPECT_EQ(answer.at("documents").at(0).at("complete"), true);
            EXPECT_EQ(answer.at("documents").at(1).at("complete"), false);
            EXPECT_NE(answer.at("documents")
                          .at(1)
                          .at("incomplete_reason")
                          .get<std::string>()
                          .find("file not read: larger than the limit of 500 bytes"),
                      std::string::npos)
                << answer.dump();
        } else {
            EXPECT_NE(out.str().find("big.html (empty: file missing or unreadable) (not loaded "
                                     "whole: file not read: larger than the limit of 500 bytes"),
                      std::string::npos)
                << out.str();
        }
    }
    std::filesystem::remove_all(pathDir);
}

// The browser's waits are options of the live browser only, each a whole number of seconds
// from 1 to a day; --help names them.
TEST(JsonProtocol, BrowserWaitsAreOptionsOfTheLiveBrowser) {
    // The first line lacks --browser. The others test the value: 0 is just below the range, 86401
    // just above a day of 24 * 60 * 60 = 86400 seconds, and "many" is no number.
    const std::vector<std::vector<const char*>> vecBadLines = {
        {"navmark-shell", "--browser-timeout", "5"},
        {"navmark-shell", "--browser", "chromium", "--browser-timeout", "0"},
        {"navmark-shell", "--browser", "chromium", "--browser-timeout", "86401"},
        {"navmark-shell", "--browser", "chromium", "--browser-timeout", "many"},
    };
    for (const auto& vecArguments : vecBadLines) {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(NavmarkShell::RunNavmarkShell(static_cast<int>(vecArguments.size()),
                                                vecArguments.data(), in, out, err, false, false),
                  2)
            << vecArguments.back();
        // Exit code 2 alone could come from some other fault in the line; the option's name in the
        // message ties the refusal to it.
        EXPECT_NE(err.str().find("--browser-timeout"), std::string::npos) << err.str();
    }
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const char* const argv[] = {"navmark-shell", "--help"};
    EXPECT_EQ(NavmarkShell::RunNavmarkShell(2, argv, in, out, err, false, false), 0);
    EXPECT_NE(out.str().find("--browser-timeout SECONDS"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("--load-timeout SECONDS"), std::string::npos) << out.str();
}

// The shell declares only the options a command line names, and all of them where it may write
// its help: the help is the same whatever else the command line holds, and a word that names no
// option is refused as before.
TEST(JsonProtocol, HelpListsEveryOptionHoweverAsked) {
    struct Run {
        int nExit;
        std::string strOut;
        std::string strErr;
    };
    // Puts the program name in front of the given words and runs the shell on empty input. The
    // result holds copies of both outputs, so runs can be compared after their streams are gone.
    const auto run = [](std::initializer_list<const char*> words) {
        std::vector<const char*> vecArgv{"navmark-shell"};
        vecArgv.insert(vecArgv.end(), words.begin(), words.end());
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const int nExit = NavmarkShell::RunNavmarkShell(static_cast<int>(vecArgv.size()),
                                                        vecArgv.data(), in, out, err, false, false);
        return Run{nExit, out.str(), err.str()};
    };
    const Run help = run({"--help"});
    ASSERT_EQ(help.nExit, 0);
    for (const char* pszOption :
         {"--json", "--root", "--browser", "--chromium", "--load-timeout", "--browser-timeout",
          "--items", "--show-passwords", "--max-documents", "--max-memory-bytes", "--version"}) {
        // The spaces on both sides make the match exact: without the last one, "--browser" would
        // be found inside "--browser-timeout".
        EXPECT_NE(help.strOut.find(std::string("  ") + pszOption + " "), std::string::npos)
            << pszOption;
    }
    // Help wins wherever it stands in the line and whatever comes with it, and the text must equal
    // that of --help character for character.
    for (const Run& asked :
         {run({"-h"}), run({"page.html", "--json", "--help"}), run({"--max-nesting=3", "-h"})}) {
        EXPECT_EQ(asked.nExit, 0);
        EXPECT_EQ(asked.strOut, help.strOut);
    }
    // One letter too many: the word must be neither taken for --json nor ignored, and the message
    // has to quote it as typed.
    const Run misspelt = run({"--jsonn"});
    EXPECT_EQ(misspelt.nExit, 2);
    EXPECT_NE(misspelt.strErr.find("not expected: --jsonn"), std::string::npos) << misspelt.strErr;
}

} // namespace
