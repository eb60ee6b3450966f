// The tools' own reading of a page (the all item set, the items' states, the element of an
// item) over a browser whose every call may fail: a failed call costs only what it concerns,
// and every reference and string taken is given back, whichever call fails.
#include "browser/html/site_loader.h"
#include "browser/memory/accounting.h"
#include "cli_test_support.h"
#include "navmark_platform/bstr_account.h"
#include "programs/common/item_reader.h"

#include <gtest/gtest.h>

namespace {

using NavmarkBrowser::Fault;
using NavmarkItems::ItemSet;

NavmarkBrowser::LoadedSite LoadExample() {
    NavmarkBrowser::LoadOptions options;
    options.fnWarning = [](const std::string&) {};
    return NavmarkBrowser::LoadSite(NavmarkCliTest::ExamplePages() / "index.html", options);
}

// Every read of the tools, once: the all item set, the states of the classic items, and the
// element of each item found again.
std::size_t ReadEverything(const NavmarkBrowser::LoadedSite& site,
                           std::vector<NavmarkCli::ScannedItem>& vecItems) {
    const auto pDocument = site.page.Document();
    const NavmarkCli::ScanReport report =
        NavmarkCli::CollectAllItems(pDocument.Get(), 0, NavmarkCli::ProgressObserver());
    NavmarkCli::AddItemStates(pDocument.Get(), vecItems);
    std::size_t nFound = 0;
    for (const NavmarkCli::ScannedItem& item : report.vecItems) {
        nFound += NavmarkCli::ElementOf(pDocument.Get(), item, ItemSet::All) ? 1U : 0U;
    }
    return report.vecItems.size() + nFound;
}

TEST(ItemReader, EveryItemOfTheAllSetIsFoundAgainByItsRule) {
    const auto site = LoadExample();
    const auto pDocument = site.page.Document();
    const NavmarkCli::ScanReport report =
        NavmarkCli::CollectAllItems(pDocument.Get(), 0, NavmarkCli::ProgressObserver());
    ASSERT_EQ(report.vecItems.size(), 37u);
    EXPECT_EQ(report.nProgressSteps, 57);
    for (const NavmarkCli::ScannedItem& item : report.vecItems) {
        EXPECT_TRUE(NavmarkCli::ElementOf(pDocument.Get(), item, ItemSet::All)) << item.nIndex;
        // Not by the classic rule where the classic set has no such item (the password box).
        if (item.state.IsPassword()) {
            EXPECT_FALSE(NavmarkCli::ElementOf(pDocument.Get(), item, ItemSet::Classic));
        }
    }
    // Nothing was written into the page.
    EXPECT_TRUE(site.page.WrittenValues().empty());
}

TEST(ItemReader, AFailedCallCostsOnlyWhatItConcernsAndLeavesNothingHeld) {
    auto site = LoadExample();
    const std::vector<NavmarkCli::ScannedItem> vecClassic = [&] {
        const auto pDocument = site.page.Document();
        return NavmarkCli::ScanItems(site.page.Browser().Get(), pDocument.Get(), 100,
                                     ItemSet::Classic, NavmarkCli::ProgressObserver())
            .vecItems;
    }();
    std::vector<NavmarkCli::ScannedItem> vecItems = vecClassic;
    site.page.ResetCallCount();
    const std::size_t nWhole = ReadEverything(site, vecItems);
    const std::uint64_t nCalls = site.page.CallCount();
    ASSERT_GT(nCalls, 100u);
    const std::size_t nObjects = NavmarkBrowser::LiveObjectCount();
    const std::size_t nStrings = NavmarkPlatform::GetBstrAccount().nLive;
    for (const Fault fault : {Fault::Fail(), Fault::NullResult()}) {
        for (std::uint64_t nCall = 1; nCall <= nCalls; ++nCall) {
            site.page.ResetCallCount();
            site.page.FaultCall(nCall, fault);
            vecItems = vecClassic;
            EXPECT_LE(ReadEverything(site, vecItems), nWhole) << nCall;
            site.page.ClearCallFault();
            ASSERT_EQ(NavmarkBrowser::LiveObjectCount(), nObjects) << "call " << nCall;
            ASSERT_EQ(NavmarkPlatform::GetBstrAccount().nLive, nStrings) << "call " << nCall;
        }
    }
    EXPECT_EQ(NavmarkPlatform::GetBstrAccount().nBadFrees, 0u);
}

} // namespace
