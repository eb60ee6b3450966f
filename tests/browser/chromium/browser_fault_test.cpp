// The live browser's faults named for what they are: a page's renderer that crashed (killed, or
// out of memory) fails at once, a page whose script runs without end fails when the wait for
// one answer runs out and says what it waited for, a browser that ended says how; afterwards
// the browser says why it is no longer connected.
#include "browser/chromium/chromium_error.h"
#include "chromium_test_support.h"
#include "loopback_server.h"
#include "process_group.h"

#include <csignal>
#include <gmock/gmock.h>

namespace NavmarkChromiumTest {
namespace {

using NavmarkChromium::ChromiumBrowser;
using NavmarkChromium::ChromiumError;

// What the test does to the open page before it asks the page for something.
enum class Blow {
    None,         // the page itself is the fault
    KillRenderer, // SIGKILL to the renderers of the browser
    KillBrowser,  // SIGKILL to the browser's own process
    EndlessLoop,  // starts a script that never ends
};

const char* const kPage = "<!DOCTYPE html><title>Fault</title><a href='/a'>A link</a>";

struct FaultCase {
    const char* pszName;
    std::string strPage;
    Blow blow;
    std::vector<std::string> vecExtraArguments;
    // The wait for one answer, and whether the fault is found before it runs out.
    std::chrono::seconds timeout;
    bool bBeforeTheWaitRunsOut;
    // The start of the error, and of the reason the browser gives afterwards (empty: the same).
    std::string strMessage;
    std::string strReason;
    // Whether the next page opens, in a new tab (not when the browser itself has ended).
    bool bOpensAgain = true;
};

void PrintTo(const FaultCase& fault, std::ostream* pStream) {
    *pStream << fault.pszName;
}

class BrowserFaultTest : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        if (const auto optWhy = MissingBrowser()) {
            GTEST_SKIP() << *optWhy;
        }
    }
};

void Inflict(ChromiumBrowser& browser, Blow blow) {
    switch (blow) {
    case Blow::None:
        return;
    case Blow::KillRenderer: {
        const std::vector<pid_t> vecRenderers =
            MembersWithArgument(browser.ProcessId(), "--type=renderer");
        ASSERT_FALSE(vecRenderers.empty()) << "no renderer found";
        for (const pid_t nRenderer : vecRenderers) {
            ::kill(nRenderer, SIGKILL);
        }
        return;
    }
    case Blow::KillBrowser:
        ::kill(browser.ProcessId(), SIGKILL);
        return;
    case Blow::EndlessLoop:
        browser.Evaluate("setTimeout(() => { for (;;) {} }, 0), 1");
        return;
    }
}

TEST_P(BrowserFaultTest, IsNamedForWhatItIs) {
    const FaultCase& fault = GetParam();
    LoopbackServer server(PageMap{{"/index.html", fault.strPage}, {"/next.html", kPage}});
    NavmarkChromium::ChromiumOptions options = TestOptions();
    options.timeout = fault.timeout;
    options.loadTimeout = std::chrono::seconds(2);
    options.strTimeoutSetting = "--browser-timeout";
    options.vecExtraArguments.insert(options.vecExtraArguments.end(),
                                     fault.vecExtraArguments.begin(),
                                     fault.vecExtraArguments.end());
    ChromiumBrowser browser(options);
    std::string strError = "no error";
    auto start = std::chrono::steady_clock::now();
    try {
        browser.Open(server.Address("/index.html"));
        Inflict(browser, fault.blow);
        start = std::chrono::steady_clock::now();
        browser.Evaluate("document.title");
    } catch (const ChromiumError& error) {
        strError = error.what();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_THAT(strError, testing::StartsWith(fault.strMessage));
    EXPECT_FALSE(browser.IsConnected());
    EXPECT_THAT(browser.WhyDisconnected(),
                testing::StartsWith(fault.strReason.empty() ? fault.strMessage : fault.strReason));
    if (fault.bBeforeTheWaitRunsOut) {
        EXPECT_LT(elapsed, fault.timeout / 2) << "found only when the wait ran out";
    } else {
        EXPECT_GE(elapsed, fault.timeout);
    }
    // Once the page has not answered, it is not waited for again.
    const auto again = std::chrono::steady_clock::now();
    EXPECT_THROW(browser.Evaluate("1"), ChromiumError);
    EXPECT_LT(std::chrono::steady_clock::now() - again, fault.timeout / 2);
    if (fault.bOpensAgain) {
        browser.Open(server.Address("/next.html"));
        EXPECT_TRUE(browser.IsConnected());
        EXPECT_EQ(browser.Evaluate("document.title"), "Fault");
    } else {
        EXPECT_THROW(browser.Open(server.Address("/next.html")), ChromiumError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Live, BrowserFaultTest,
    testing::Values(
        FaultCase{"RendererKilled",
                  kPage,
                  Blow::KillRenderer,
                  {},
                  std::chrono::seconds(kTestBrowserTimeout),
                  true,
                  "the page's renderer crashed (while waiting for the answer to "
                  "Runtime.evaluate)",
                  "the page's renderer crashed"},
        FaultCase{"RendererOutOfMemory",
                  "<!DOCTYPE html><script>const kept = [];"
                  "for (;;) kept.push(new Array(1 << 20).fill(1.5));</script>",
                  Blow::None,
                  {"--js-flags=--max-old-space-size=32"},
                  std::chrono::seconds(kTestBrowserTimeout),
                  true,
                  "the page's renderer crashed while loading",
                  "the page's renderer crashed"},
        FaultCase{"BrowserKilled",
                  kPage,
                  Blow::KillBrowser,
                  {},
                  std::chrono::seconds(kTestBrowserTimeout),
                  true,
                  "the browser ended (signal 9)",
                  "",
                  false},
        FaultCase{"ScriptThatNeverEnds",
                  kPage,
                  Blow::EndlessLoop,
                  {},
                  std::chrono::seconds(10),
                  false,
                  "the page did not answer in 10 s (waiting for the answer to Runtime.evaluate; "
                  "a script of the page may run without end, or the machine is busy; "
                  "--browser-timeout sets the wait)",
                  ""},
        FaultCase{"ScriptThatNeverEndsWhileLoading",
                  "<!DOCTYPE html><a href='/a'>A link</a><script>for (;;) {}</script>",
                  Blow::None,
                  {},
                  std::chrono::seconds(10),
                  false,
                  "the page did not answer in 10 s (waiting for the answer to "
                  "Page.createIsolatedWorld;",
                  ""}),
    [](const testing::TestParamInfo<FaultCase>& param) { return param.param.pszName; });

} // namespace
} // namespace NavmarkChromiumTest
