// Where the item lists through Chromium and through the HTML loader differ by design, each
// difference is shown with what each side gives: the browser applies style sheets and runs
// scripts, and shows srcdoc frames.
#include "browser/html/site_loader.h"
#include "chromium_test_support.h"

namespace NavmarkChromiumTest {
namespace {

std::vector<std::string> Described(const std::vector<ScannedItem>& vecItems) {
    std::vector<std::string> vecLines;
    for (const ScannedItem& item : vecItems) {
        vecLines.push_back(Describe(item));
    }
    return vecLines;
}

class NamedDifferencesTest : public ChromiumTest {
protected:
    std::vector<std::string> Loaded(const std::filesystem::path& pathPage) {
        NavmarkBrowser::LoadedSite site = NavmarkBrowser::LoadSite(pathPage);
        return Described(ScanItems(site.page.Browser().Get(), site.page.Document().Get(), 100));
    }
    std::vector<std::string> Live(const std::filesystem::path& pathPage) {
        return Described(OpenAndScan(pathPage.string()));
    }

    const std::filesystem::path m_pathFolder = PagesFolder() / "differences";
};

TEST_F(NamedDifferencesTest, StyleSheetsShapeTheRenderedTextOnlyInTheBrowser) {
    const auto pathPage = m_pathFolder / "styled.html";
    // The loader reads inline styles only; the browser applies the style sheet's hiding and
    // its text-transform.
    EXPECT_EQ(Loaded(pathPage),
              (std::vector<std::string>{"Link 0 0 0 |ShownStyled away|", "Link 0 1 0 |shout|"}));
    EXPECT_EQ(Live(pathPage),
              (std::vector<std::string>{"Link 0 0 0 |Shown|", "Link 0 1 0 |SHOUT|"}));
}

TEST_F(NamedDifferencesTest, ScriptsRunOnlyInTheBrowser) {
    const auto pathPage = m_pathFolder / "scripted.html";
    EXPECT_EQ(Loaded(pathPage), (std::vector<std::string>{"Link 0 0 0 |Written in the page|"}));
    EXPECT_EQ(Live(pathPage), (std::vector<std::string>{"Link 0 0 0 |Written in the page|",
                                                        "Link 0 1 0 |Written by a script|",
                                                        "TextBox 0 0 0 |filled by a script|"}));
}

TEST_F(NamedDifferencesTest, FramesFollowEachBrowsersOwnRules) {
    const auto pathPage = m_pathFolder / "self.html";
    // Both show the page once more inside itself, keep about:blank in the frame that would show
    // it a third time, and show a missing file as an empty document. The loader does not read
    // srcdoc (an empty document); the browser shows it. A data: frame is of another origin to
    // the browser and of another domain to the loader.
    EXPECT_EQ(Loaded(pathPage),
              (std::vector<std::string>{"Link 0 0 0 |Self|", "Link 1 0 0 |Self|"}));
    EXPECT_EQ(Live(pathPage),
              (std::vector<std::string>{"Link 0 0 0 |Self|", "Link 1 0 0 |Self|",
                                        "Link 4 0 0 |Srcdoc|", "Link 6 0 0 |Srcdoc|"}));
    std::vector<std::string> vecReasons;
    for (const auto& refused : Browser().RefusedFrames()) {
        vecReasons.push_back(refused.strReason);
    }
    EXPECT_EQ(vecReasons, (std::vector<std::string>{"another origin", "another origin"}));
}

} // namespace
} // namespace NavmarkChromiumTest
