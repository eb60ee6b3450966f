// What the Chromium suites share: a browser per test (skipped where none is installed), scans
// through the engine, and text folding for comparisons.
#pragma once

#include "browser/chromium/chromium_browser.h"
#include "engine/link_info.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkChromiumTest {

struct ScannedItem {
    LinkKindEnum kind;
    int nDoc;
    int nMain;
    int nSub;
    WideString strText;
};

// Scans through the engine and returns the whole item list.
std::vector<ScannedItem> ScanItems(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems);

// White space runs (blanks, tabs, line breaks, no-break spaces) as one blank, none at the ends.
WideString Folded(WideStringView wstr);
std::string Narrow(WideStringView wstr);
std::string KindName(LinkKindEnum kind);
// One line per item: "kind doc main sub |text|".
std::string Describe(const ScannedItem& item);

// Why no browser can be started here, or null when one is installed.
std::optional<std::string> MissingBrowser();

// The wait for each of the browser's answers in these suites, in seconds: generous, so that a
// machine loaded several times over its cores still answers within it.
inline constexpr int kTestBrowserTimeout = 120;
inline constexpr const char* kTestBrowserTimeoutText = "120";

// Options for the browsers of the tests: host names other than the loopback address resolve
// to nothing, so that no page of a test reaches beyond this machine; the wait for an answer is
// kTestBrowserTimeout.
NavmarkChromium::ChromiumOptions TestOptions();

// The folder of the pages of these suites, and of the example site.
std::filesystem::path PagesFolder();
std::filesystem::path ExamplesFolder();

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    // Under the given folder instead, as /tmp, whose path is short whatever TMPDIR says.
    explicit ScratchFolder(const std::filesystem::path& pathBase);
    // With a folder inside it whose path is nLength characters long, made with its parents.
    explicit ScratchFolder(std::size_t nLength);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The folder of the given length, or Path().
    const std::filesystem::path& Inner() const { return m_pathInner; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_pathInner;
};

// A test with a running browser; skipped when no browser is installed. After the test every
// browser object must be released.
class ChromiumTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    NavmarkChromium::ChromiumBrowser& Browser() { return *m_pBrowser; }
    // Opens the page and scans it through the browser's objects.
    std::vector<ScannedItem> OpenAndScan(const std::string& strPage,
                                         const std::filesystem::path& pathRoot = {});

    std::unique_ptr<NavmarkChromium::ChromiumBrowser> m_pBrowser;
};

} // namespace NavmarkChromiumTest
