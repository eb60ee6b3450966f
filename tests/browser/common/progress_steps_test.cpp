// The step counts written beside the engine, pinned to the steps the engine takes: the count over
// any browser's objects (which sets the total of a scan in Chromium) and the HTML loader's count
// over its model, on the reference pages and on loaded sites, the example site among them.
#include "browser/common/progress_steps.h"
#include "browser/html/site_loader.h"
#include "engine/navmark_cpp.h"
#include "tests/reliability/reference_pages.h"
#include "tests/support/case_name.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

int g_nEngineSteps = 0;

void CountStep(int /*nCurrent*/, int /*nMax*/, int /*nUserData*/) {
    ++g_nEngineSteps;
}

// The progress steps the engine takes in a scan of the document.
int EngineSteps(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems) {
    NavmarkCpp engine;
    engine.AddProgressStepCallbackFn(&CountStep, 0);
    g_nEngineSteps = 0;
    engine.ScanIEDocument(pBrowser, pDocument, nMaxItems);
    return g_nEngineSteps;
}

class ReferencePageSteps : public testing::TestWithParam<NavmarkReliability::ReferencePage> {};

TEST_P(ReferencePageSteps, CountMatchesTheEngine) {
    NavmarkBrowser::Page page = NavmarkReliability::BuildPage(GetParam());
    const int nCounted = NavmarkBrowser::CountProgressSteps(page.Document().Get());
    // A fresh page for the scan: counting reads the same objects, but the scan writes labels.
    NavmarkBrowser::Page scanned = NavmarkReliability::BuildPage(GetParam());
    EXPECT_EQ(nCounted,
              EngineSteps(scanned.Browser().Get(), scanned.Document().Get(), GetParam().nMaxItems));
}

// Named after the page: "every kind" gives "EveryKind".
struct PageName {
    std::string
    operator()(const testing::TestParamInfo<NavmarkReliability::ReferencePage>& testInfo) const {
        return NavmarkTestSupport::CamelCaseName(testInfo.param.strName);
    }
};

INSTANTIATE_TEST_SUITE_P(Pages, ReferencePageSteps,
                         testing::ValuesIn(NavmarkReliability::ReferencePages()), PageName());

struct SiteCase {
    const char* pszName;
    const char* pszPage; // under the source tree
};

void PrintTo(const SiteCase& siteCase, std::ostream* pOut) {
    *pOut << siteCase.pszPage;
}

class LoadedSiteSteps : public testing::TestWithParam<SiteCase> {};

TEST_P(LoadedSiteSteps, CountsMatchTheEngine) {
    const std::filesystem::path pathPage =
        std::filesystem::path(NAVMARK_SOURCE_DIR) / GetParam().pszPage;
    const NavmarkBrowser::LoadedSite site = NavmarkBrowser::LoadSite(pathPage);
    const int nEngine = EngineSteps(site.page.Browser().Get(), site.page.Document().Get(), 100);
    EXPECT_GT(nEngine, 0);
    EXPECT_EQ(site.ProgressSteps(), nEngine);
    const NavmarkBrowser::LoadedSite fresh = NavmarkBrowser::LoadSite(pathPage);
    EXPECT_EQ(NavmarkBrowser::CountProgressSteps(fresh.page.Document().Get()), nEngine);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, LoadedSiteSteps,
    testing::Values(SiteCase{"ExampleSite", "examples/pages/index.html"},
                    SiteCase{"NestedFrames", "tests/browser/chromium/pages/site/index.html"},
                    SiteCase{"Controls", "tests/browser/chromium/pages/controls.html"},
                    SiteCase{"Rules", "tests/browser/chromium/pages/rules.html"},
                    SiteCase{"Selects", "tests/browser/chromium/pages/selects.html"},
                    SiteCase{"Structure", "tests/browser/chromium/pages/structure.html"},
                    SiteCase{"Values", "tests/browser/chromium/pages/values.html"}),
    NavmarkTestSupport::CaseName());

} // namespace
