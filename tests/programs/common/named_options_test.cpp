/*
 * Checks which options the raw words of a command line name, without a CLI11 parse, and separately
 * whether a declared option was given in one. The naming is deliberately broad: an option-like
 * word counts even where it is another option's value, and a help request or a word with a single
 * dash names everything.
 */
#include "programs/common/named_options.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace NavmarkCli {
namespace {

// One command line with the options that must and must not count as named. Either list may be
// empty, and its loop then checks nothing.
struct NamingCase {
    const char* pszName;
    std::vector<const char*> vecWords; // after the program's name
    std::vector<const char*> vecNamed;
    std::vector<const char*> vecNotNamed;
};

class NamedOptionsTest : public testing::TestWithParam<NamingCase> {};

TEST_P(NamedOptionsTest, NamesWhatTheWordsName) {
    std::vector<const char*> vecArgv{"program"};
    vecArgv.insert(vecArgv.end(), GetParam().vecWords.begin(), GetParam().vecWords.end());
    const NamedOptions named(static_cast<int>(vecArgv.size()), vecArgv.data());
    for (const char* pszOption : GetParam().vecNamed) {
        EXPECT_TRUE(named.Names(pszOption)) << pszOption;
    }
    for (const char* pszOption : GetParam().vecNotNamed) {
        EXPECT_FALSE(named.Names(pszOption)) << pszOption;
    }
}

// A name ends at the equals sign and must match whole: "--max-items=5" names "--max-items" but not
// "--max". The "--" mark does not stop the search, so "--tsv" after it still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedOptionsTest,
    testing::Values(
        NamingCase{"Nothing", {}, {}, {"--json", "--help", "--version"}},
        NamingCase{"PageAlone", {"page.html"}, {}, {"--json", "page.html", "--page.html"}},
        NamingCase{"OptionAndValue",
                   {"--root", "site", "page.html"},
                   {"--root"},
                   {"--ro", "--root-x", "site", "--site"}},
        NamingCase{"ValueAfterEquals",
                   {"--max-items=5", "--write=", "page.html"},
                   {"--max-items", "--write"},
                   {"--max-items=5", "--max"}},
        NamingCase{"ValueThatLooksLikeAnOption",
                   {"--root", "--json", "page.html"},
                   {"--root", "--json"},
                   {"--tsv"}},
        NamingCase{"WordsAfterTheMark", {"--", "--tsv"}, {"--tsv"}, {"--json"}},
        NamingCase{"HelpNamesAll", {"page.html", "--help"}, {"--json", "--max-nesting"}, {}},
        NamingCase{"HelpWithValueNamesAll", {"--help=x"}, {"--json"}, {}},
        NamingCase{"ShortHelpNamesAll", {"-h"}, {"--json", "--version"}, {}},
        NamingCase{"AnyShortWordNamesAll", {"-xh", "page.html"}, {"--tsv"}, {}},
        NamingCase{"LoneDashNamesAll", {"-"}, {"--tsv"}, {}}),
    [](const testing::TestParamInfo<NamingCase>& caseInfo) { return caseInfo.param.pszName; });

TEST(NamedOptionsTest, GivenNeedsADeclaredOption) {
    // An option that was never declared is a null pointer and counts as not given. The cast gives
    // the null its option type.
    EXPECT_FALSE(IsGiven(static_cast<const CLI::Option*>(nullptr)));
    CLI::App app("test", "program");
    bool bFlag = false;
    CLI::Option* pFlag = app.add_flag("--flag", bFlag, "a flag");
    const std::vector<const char*> vecArgv{"program", "--flag"};
    // Declaring the flag is not enough: the same pointer reports false before the parse and true
    // after it.
    EXPECT_FALSE(IsGiven(pFlag));
    app.parse(static_cast<int>(vecArgv.size()), vecArgv.data());
    EXPECT_TRUE(IsGiven(pFlag));
}

} // namespace
} // namespace NavmarkCli
