/*
 * Turns short command lines into BrowserOptions through the shared option parser, then checks the
 * values or the exact message of the UsageError that refuses them. These cases go through Parse,
 * which collects the named options, declares, parses and finishes in that fixed order and lets
 * exceptions out to the test. The bounded number reader WholeNumber is also called directly.
 */
#include "programs/common/browser_options.h"
#include "programs/common/usage_error.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace NavmarkCli {
namespace {

// A command line of the shared options alone, parsed and finished as the programs do.
BrowserOptions Parse(std::vector<std::string> vecArguments) {
    std::vector<const char*> vecArgv{"program"};
    for (const std::string& strArgument : vecArguments) {
        // Only the pointer is stored. It stays valid because the loop takes a reference into
        // vecArguments, which lives until Parse returns; a copied loop variable would leave it
        // dangling.
        vecArgv.push_back(strArgument.c_str());
    }
    CLI::App app("test", "program");
    // The raw words are examined before CLI11 sees them, since the option parser needs the result
    // at construction.
    const NamedOptions named(static_cast<int>(vecArgv.size()), vecArgv.data());
    BrowserOptionParser parser(app, named, {"root", "chromium", "load timeout", "browser timeout"});
    parser.AddLimits();
    // Options must be declared by now, because CLI11 refuses words it has no option for.
    app.parse(static_cast<int>(vecArgv.size()), vecArgv.data());
    BrowserOptions options;
    parser.Finish(options);
    return options;
}

TEST(BrowserOptions, DefaultsAreTheEmbeddedBrowserAndTheLoadersLimits) {
    const BrowserOptions options = Parse({});
    EXPECT_EQ(options.browser, BrowserKind::Embedded);
    EXPECT_TRUE(options.strChromium.empty());
    EXPECT_TRUE(options.pathRoot.empty());
    EXPECT_FALSE(options.optLoadTimeout);
    // Compared with a default LoadLimits rather than a number, so the test follows a changed
    // default.
    EXPECT_EQ(options.limits.nMaxNesting, NavmarkBrowser::LoadLimits{}.nMaxNesting);
}

TEST(BrowserOptions, ChromiumTakesItsProgramAndLoadTimeout) {
    const BrowserOptions options =
        Parse({"--browser", "chromium", "--chromium", "/bin/browser", "--load-timeout", "86400",
               "--root", "site", "--max-nesting", "7"});
    EXPECT_EQ(options.browser, BrowserKind::Chromium);
    EXPECT_EQ(options.strChromium, "/bin/browser");
    // The bound is inclusive: 86400 is accepted here, while the usage cases below refuse 86401.
    EXPECT_EQ(options.optLoadTimeout, kMostLoadSeconds);
    EXPECT_FALSE(options.optBrowserTimeout);
    EXPECT_EQ(options.pathRoot, "site");
    EXPECT_EQ(options.limits.nMaxNesting, 7U);
}

struct UsageCase {
    const char* pszName;
    std::vector<std::string> vecArguments;
    const char* pszMessage;
};

class BrowserOptionUsage : public testing::TestWithParam<UsageCase> {};

// Passes only when Parse throws UsageError with the expected text. A normal return reaches FAIL,
// and an exception of another type is not caught here, so GoogleTest reports it as a failure.
TEST_P(BrowserOptionUsage, IsRefusedWithItsMessage) {
    try {
        Parse(GetParam().vecArguments);
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), GetParam().pszMessage);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserOptionUsage,
    testing::Values(UsageCase{"EmptyRoot", {"--root", ""}, "--root: the folder name is empty"},
                    UsageCase{"ChromiumProgramWithoutChromium",
                              {"--chromium", "x"},
                              "--chromium: only with --browser chromium"},
                    UsageCase{"LoadTimeoutWithoutChromium",
                              {"--load-timeout", "5"},
                              "--load-timeout: only with --browser chromium"},
                    UsageCase{"ZeroLoadTimeout",
                              {"--browser", "chromium", "--load-timeout", "0"},
                              "--load-timeout: \"0\" is not a whole number of 1 or more"},
                    UsageCase{"SignedLoadTimeout",
                              {"--browser", "chromium", "--load-timeout", "+5"},
                              "--load-timeout: \"+5\" is not a whole number of 1 or more"},
                    UsageCase{"LoadTimeoutOverADay",
                              {"--browser", "chromium", "--load-timeout", "86401"},
                              "--load-timeout: \"86401\" is larger than 86400"},
                    UsageCase{"BrowserTimeoutWithoutChromium",
                              {"--browser-timeout", "5"},
                              "--browser-timeout: only with --browser chromium"},
                    UsageCase{"BrowserTimeoutOverADay",
                              {"--browser", "chromium", "--browser-timeout", "86401"},
                              "--browser-timeout: \"86401\" is larger than 86400"}),
    [](const testing::TestParamInfo<UsageCase>& caseInfo) { return caseInfo.param.pszName; });

TEST(WholeNumber, TakesPlainDigitsUpToItsBound) {
    EXPECT_EQ(WholeNumber("--n", "0", 0, 10), 0);
    // A leading zero does not mean octal: "010" gives 10, not 8, and 10 is also the highest value
    // allowed.
    EXPECT_EQ(WholeNumber("--n", "010", 0, 10), 10);
    // Twenty digits exceed even an unsigned 64-bit integer, so the number must be refused rather
    // than wrapped into range.
    EXPECT_THROW(WholeNumber("--n", "99999999999999999999", 0, 10), UsageError);
    EXPECT_THROW(WholeNumber("--n", "", 0, 10), UsageError);
}

} // namespace
} // namespace NavmarkCli
