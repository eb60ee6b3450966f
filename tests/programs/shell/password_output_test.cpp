// A password box's value is never printed: the list shows bullets, JSON answers leave the
// value out unless --show-passwords is given.
#include "programs/shell/navmark_shell.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

const std::string kMain = std::string(NAVMARK_EXAMPLE_PAGES) + "/main.html";
const std::string kBullets = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

// Runs the shell with the arguments (the program's name first) over the input.
std::string RunShell(const std::vector<const char*>& vecArgv, const std::string& strInput) {
    std::istringstream in(strInput);
    std::ostringstream out;
    std::ostringstream err;
    const int nExit = NavmarkShell::RunNavmarkShell(static_cast<int>(vecArgv.size()),
                                                    vecArgv.data(), in, out, err, false, false);
    EXPECT_EQ(nExit, 0) << err.str();
    return out.str();
}

// The last answer of a JSON session that opens the example's main page and types a password
// into its password box (item 14 with --items all).
nlohmann::json TypedPasswordAnswer(const std::vector<const char*>& vecArgv) {
    const std::string strInput = nlohmann::json{{"command", "open"}, {"address", kMain}}.dump() +
                                 "\n" +
                                 R"({"command": "type", "item": 14, "text": "open sesame"})" + "\n";
    std::istringstream lines(RunShell(vecArgv, strInput));
    std::string strLast;
    for (std::string strLine; std::getline(lines, strLine);) {
        strLast = strLine;
    }
    return nlohmann::json::parse(strLast);
}

TEST(PasswordOutput, JsonLeavesTheValueOutUnlessAsked) {
    const nlohmann::json hidden =
        TypedPasswordAnswer({"navmark-shell", "--json", "--items", "all"});
    ASSERT_EQ(hidden.at("changes").size(), 1u) << hidden.dump();
    const nlohmann::json& item = hidden.at("changes").at(0);
    EXPECT_EQ(item.at("input_type"), "password");
    EXPECT_EQ(item.at("text"), kBullets);
    EXPECT_FALSE(item.contains("value"));
    EXPECT_EQ(hidden.dump().find("sesame"), std::string::npos);

    const nlohmann::json shown =
        TypedPasswordAnswer({"navmark-shell", "--json", "--items", "all", "--show-passwords"});
    EXPECT_EQ(shown.at("changes").at(0).at("value"), "open sesame");
}

TEST(PasswordOutput, TheListShowsBullets) {
    const std::string strOut = RunShell({"navmark-shell", "--items", "all"},
                                        "open " + kMain + "\ntype 14 open sesame\nlist TextBox\n");
    EXPECT_EQ(strOut.find("sesame"), std::string::npos) << strOut;
    EXPECT_NE(strOut.find("[password, value \"" + kBullets + "\"]"), std::string::npos) << strOut;
}

} // namespace
