// The item list through Chromium equals the list through the HTML loader: the same kinds and
// indices, and the same texts after white-space folding, except where the two differ by
// design; each such difference is named with the item it concerns.
#include "browser/html/site_loader.h"
#include "chromium_test_support.h"
#include "tests/support/input_value_cases.h"

#include <fstream>
#include <map>
#include <sstream>

using NavmarkEngine::ComPtr;

namespace NavmarkChromiumTest {
namespace {

// mapTextDifferences is keyed by the item's position in the scanned list, counted from 0, not by
// its nDoc, nMain or nSub. An empty map demands equal texts for the whole list.
struct AgreementCase {
    const char* pszName;
    std::filesystem::path pathPage;
    // Items whose texts differ by design, and why.
    std::map<std::size_t, std::string> mapTextDifferences;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by its name;
// without it, a failure would show the raw bytes of the struct.
void PrintTo(const AgreementCase& agreement, std::ostream* pStream) {
    *pStream << agreement.pszName;
}

// Each line starts with the item's position, which is the key mapTextDifferences uses, so a
// failing item can be looked up in either list.
std::string Listing(const std::vector<ScannedItem>& vecItems) {
    std::ostringstream stream;
    for (std::size_t i = 0; i < vecItems.size(); ++i) {
        stream << "  " << i << ": " << Describe(vecItems[i]) << "\n";
    }
    return stream.str();
}

class ModelAgreementTest : public ChromiumTest,
                           public testing::WithParamInterface<AgreementCase> {};

TEST_P(ModelAgreementTest, ItemsMatchTheLoader) {
    const AgreementCase& agreement = GetParam();
    // A page that is absent skips its case instead of failing it, and this comes before either
    // side tries to open it.
    if (!std::filesystem::exists(agreement.pathPage)) {
        GTEST_SKIP() << agreement.pathPage << " is not there";
    }
    // The site stays a local of the whole test because the scan below works on raw pointers taken
    // from its page.
    NavmarkBrowser::LoadedSite site = NavmarkBrowser::LoadSite(agreement.pathPage);
    // Both scans get the loader's step count, so a difference between the lists cannot come from
    // scanning with different values.
    const int nSteps = site.ProgressSteps();
    const std::vector<ScannedItem> vecLoaded =
        ScanItems(site.page.Browser().Get(), site.page.Document().Get(), nSteps);
    m_pBrowser->Open(agreement.pathPage.string());
    // The lambda holds both references while the scan uses their raw pointers and drops them when
    // it returns, before the failures are read; it also lets the list be const.
    const std::vector<ScannedItem> vecLive = [&] {
        const ComPtr<IUnknown> pBrowser = m_pBrowser->Browser();
        const ComPtr<IUnknown> pDocument = m_pBrowser->Document();
        return ScanItems(pBrowser.Get(), pDocument.Get(), nSteps);
    }();
    // A reported failure does not end the test, so the comparison below still shows what the lists
    // look like.
    EXPECT_EQ(Browser().Failures(), std::vector<std::string>{});

    const std::string strListings =
        "loader:\n" + Listing(vecLoaded) + "chromium:\n" + Listing(vecLive);
    // This has to be an ASSERT: the loop runs to the live list's size and indexes the loaded list
    // with the same i, so a shorter loaded list would be read past its end.
    ASSERT_EQ(vecLive.size(), vecLoaded.size()) << strListings;
    for (std::size_t i = 0; i < vecLive.size(); ++i) {
        const ScannedItem& live = vecLive[i];
        const ScannedItem& loaded = vecLoaded[i];
        // From here on EXPECT is used, so one run reports every differing item. Kind and indices
        // must agree even for items whose texts are named as differing.
        EXPECT_EQ(KindName(live.kind), KindName(loaded.kind)) << "item " << i << "\n"
                                                              << strListings;
        EXPECT_EQ(live.nDoc, loaded.nDoc) << "item " << i << "\n" << strListings;
        EXPECT_EQ(live.nMain, loaded.nMain) << "item " << i << "\n" << strListings;
        EXPECT_EQ(live.nSub, loaded.nSub) << "item " << i << "\n" << strListings;
        const auto itDifference = agreement.mapTextDifferences.find(i);
        if (itDifference == agreement.mapTextDifferences.end()) {
            EXPECT_EQ(Narrow(Folded(live.strText)), Narrow(Folded(loaded.strText)))
                << "item " << i << "\n"
                << strListings;
        } else {
            // A named difference must really be there: with an entry for item 3, equal folded
            // texts at position 3 fail the test, so an outdated entry cannot stay unnoticed.
            EXPECT_NE(Narrow(Folded(live.strText)), Narrow(Folded(loaded.strText)))
                << "item " << i << " was named as differing (" << itDifference->second
                << ") but agrees";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ModelAgreementTest,
    testing::Values(AgreementCase{"Rules", PagesFolder() / "rules.html", {}},
                    AgreementCase{"Texts", PagesFolder() / "text.html", {}},
                    AgreementCase{"Selects", PagesFolder() / "selects.html", {}},
                    AgreementCase{"Structure", PagesFolder() / "structure.html", {}},
                    AgreementCase{"Latin1", PagesFolder() / "latin1.html", {}},
                    AgreementCase{"Frames", PagesFolder() / "site" / "index.html", {}},
                    AgreementCase{"Addresses", PagesFolder() / "addresses" / "index.html", {}},
                    AgreementCase{"Values", PagesFolder() / "values.html", {}},
                    AgreementCase{"FileTypes", PagesFolder() / "types" / "index.html", {}},
                    AgreementCase{"Encodings", PagesFolder() / "encodings" / "index.html", {}},
                    AgreementCase{"Controls", PagesFolder() / "controls.html", {}},
                    AgreementCase{"ExampleSite", ExamplesFolder() / "index.html", {}},
                    AgreementCase{
                        "MissingAndSelfFrames", PagesFolder() / "selfframes" / "index.html", {}}),
    [](const testing::TestParamInfo<AgreementCase>& param) { return param.param.pszName; });

// A frame whose file is missing is an empty document in both; a page shows once more inside
// itself, and a frame that would show it a third time keeps its about:blank. The documents,
// their parents and their addresses (the loader keeps no fragment) are the same.
TEST_F(ChromiumTest, MissingAndSelfShowingFramesGiveTheLoadersDocuments) {
    const auto pathPage = PagesFolder() / "selfframes" / "index.html";
    const NavmarkBrowser::LoadedSite site = NavmarkBrowser::LoadSite(pathPage);
    std::vector<std::string> vecLoaded;
    for (const auto& document : site.vecDocuments) {
        vecLoaded.push_back(std::to_string(document.nParentDoc) + " " + document.strAddress);
    }
    (void)OpenAndScan(pathPage.string());
    std::vector<std::string> vecLive;
    for (const auto& record : Browser().Documents()) {
        vecLive.push_back(std::to_string(record.nParent) + " " +
                          record.strAddress.substr(0, record.strAddress.find('#')));
    }
    EXPECT_EQ(vecLive, vecLoaded);
    EXPECT_EQ(vecLoaded.size(), 25u);
    EXPECT_TRUE(Browser().RefusedFrames().empty());
    EXPECT_EQ(Browser().Failures(), std::vector<std::string>{});
}

// Every field of the table of input values, one per form, in the browser: the value Chromium
// gives each is the one the table names, and the scan's items are the loader's.
TEST_F(ChromiumTest, FieldValuesAreTheBrowsersCleanedValues) {
    const auto& vecCases = NavmarkTestSupport::InputValueCases();
    const ScratchFolder folder;
    const auto pathPage = folder.Path() / "values.html";
    {
        std::ofstream page(pathPage, std::ios::binary);
        page << "<!DOCTYPE html><meta charset=utf-8><body>";
        for (const auto& input : vecCases) {
            page << "<form>" << NavmarkTestSupport::InputMarkup(input) << "</form>\n";
        }
    }
    NavmarkBrowser::LoadedSite site = NavmarkBrowser::LoadSite(pathPage);
    const std::vector<ScannedItem> vecLoaded =
        ScanItems(site.page.Browser().Get(), site.page.Document().Get(), 100);
    m_pBrowser->Open(pathPage.string());
    // Before the scan writes labels into the empty fields.
    const nlohmann::json values = Browser().Evaluate(
        "[...document.querySelectorAll('input')].map((e) => e.hasAttribute('value') || "
        "e.value !== '' ? e.value : null)");
    ASSERT_EQ(values.size(), vecCases.size());
    for (std::size_t i = 0; i < vecCases.size(); ++i) {
        const auto& input = vecCases[i];
        const std::optional<std::string> optLive =
            values[i].is_null() ? std::nullopt : std::optional(values[i].get<std::string>());
        EXPECT_EQ(optLive, input.optExpected) << input.pszName;
    }
    const std::vector<ScannedItem> vecLive = [&] {
        const ComPtr<IUnknown> pBrowser = m_pBrowser->Browser();
        const ComPtr<IUnknown> pDocument = m_pBrowser->Document();
        return ScanItems(pBrowser.Get(), pDocument.Get(), 100);
    }();
    const std::string strListings =
        "loader:\n" + Listing(vecLoaded) + "chromium:\n" + Listing(vecLive);
    ASSERT_EQ(vecLive.size(), vecLoaded.size()) << strListings;
    for (std::size_t i = 0; i < vecLive.size(); ++i) {
        EXPECT_EQ(Describe(vecLive[i]), Describe(vecLoaded[i])) << strListings;
    }
}

} // namespace
} // namespace NavmarkChromiumTest
