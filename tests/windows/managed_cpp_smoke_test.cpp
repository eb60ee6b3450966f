// NavmarkManagedCpp.dll as a client on Windows uses it: the real library, loaded with the real
// OLE Automation services, its facades numbered in the process-wide list, their events, a scan
// of a document the engine cannot read, lookups and disposal.
#include "facade/facade_test_access.h"
#include "facade/navmark_managed_cpp.h"
#include "tests/windows/unknown_only_object.h"

#include <gtest/gtest.h>
#include <mshtml.h>
#include <stdexcept>
#include <vector>

namespace {

using NavmarkIEHelper::FacadeTestAccess;
using NavmarkIEHelper::NavmarkManagedCpp;

// Records every event a facade raises.
struct EventRecorder {
    void OnItemAdded(NavmarkManagedCpp& sender, NavmarkManagedCpp::AddItemEventArgs& args) {
        vecItemSenders.push_back(&sender);
        vecItems.push_back(args.ItemIndex());
    }
    void OnProgressStep(NavmarkManagedCpp& sender,
                        NavmarkManagedCpp::ProgressStepEventArgs& /*args*/) {
        vecProgressSenders.push_back(&sender);
    }
    std::size_t Events() const { return vecItemSenders.size() + vecProgressSenders.size(); }

    std::vector<NavmarkManagedCpp*> vecItemSenders;
    std::vector<int> vecItems;
    std::vector<NavmarkManagedCpp*> vecProgressSenders;
};

void ExpectNoItems(const NavmarkManagedCpp& facade) {
    for (const int nItem : {-1, 0, 1}) {
        EXPECT_EQ(facade.GetLinkInfo(nItem), nullptr) << nItem;
        EXPECT_EQ(facade.GetLinkInfoEx(nItem), nullptr) << nItem;
        EXPECT_FALSE(facade.GetLinkString(nItem).has_value()) << nItem;
    }
}

// One sequence, in one process: the user-data values depend on being the process's first
// facades.
TEST(ManagedCppLibraryTest, ScansLooksUpAndDisposesAsAClient) {
    ASSERT_NE(GetModuleHandleA("OLEAUT32.dll"), nullptr);
    NavmarkManagedCpp first;
    NavmarkManagedCpp second;
    EXPECT_EQ(FacadeTestAccess::AddItemUserData(first), 0);
    EXPECT_EQ(FacadeTestAccess::ProgressStepUserData(first), 1);
    EXPECT_EQ(FacadeTestAccess::AddItemUserData(second), 2);
    EXPECT_EQ(FacadeTestAccess::ProgressStepUserData(second), 3);

    EventRecorder recorder;
    for (NavmarkManagedCpp* pFacade : {&first, &second}) {
        pFacade->add_AddItemEvent(
            NavmarkManagedCpp::AddItemEventHandler(&recorder, &EventRecorder::OnItemAdded));
        pFacade->add_ProgressStepEvent(
            NavmarkManagedCpp::ProgressStepEventHandler(&recorder, &EventRecorder::OnProgressStep));
    }

    // A document that is no HTML document: nothing to scan, nothing raised, nothing held.
    UnknownOnlyObject browser;
    UnknownOnlyObject document;
    ExpectNoItems(first);
    EXPECT_EQ(first.ScanIEDocument(&browser, &document, 10), 0);
    EXPECT_TRUE(document.WasAskedFor(IID_IHTMLDocument2));
    EXPECT_EQ(recorder.Events(), 0u);
    ExpectNoItems(first);
    EXPECT_EQ(first.ScanIEDocument(nullptr, &document, 10), 0);
    EXPECT_EQ(second.ScanIEDocument(nullptr, &document, 0), 0);
    EXPECT_EQ(recorder.Events(), 0u);
    EXPECT_EQ(document.References(), 0);
    EXPECT_EQ(browser.References(), 0);
    ExpectNoItems(first);
    ExpectNoItems(second);

    // The bridge leads each user-data value to its facade's event.
    NavmarkManagedCpp::ItemAddedCallbackMethod(7, 2);
    NavmarkManagedCpp::ProgressCallbackMethod(1, 2, 1);
    ASSERT_EQ(recorder.vecItemSenders.size(), 1u);
    EXPECT_EQ(recorder.vecItemSenders[0], &second);
    EXPECT_EQ(recorder.vecItems[0], 7);
    ASSERT_EQ(recorder.vecProgressSenders.size(), 1u);
    EXPECT_EQ(recorder.vecProgressSenders[0], &first);

    first.Dispose();
    first.Dispose();
    second.Dispose();
    second.Dispose();
    EXPECT_FALSE(FacadeTestAccess::HasEngine(first));
    EXPECT_EQ(first.ScanIEDocument(nullptr, &document, 10), 0);
    ExpectNoItems(first);
    ExpectNoItems(second);
    EXPECT_EQ(document.References(), 0);
}

void ThrowingHandler(NavmarkManagedCpp& /*sender*/, NavmarkManagedCpp::AddItemEventArgs& /*args*/) {
    throw std::runtime_error("thrown by the client's handler");
}

// Exceptions cross the library's boundary both ways: the library's own, and a client
// handler's that unwinds through the library's raise. Not yet: with the runtime linked in
// statically, the library and its client each have an unwinder of their own that knows only
// its own module's frames, so an exception that leaves either module ends the process.
TEST(ManagedCppLibraryTest, ExceptionsCrossTheLibraryBoundary) {
    GTEST_SKIP() << "an exception that crosses NavmarkManagedCpp.dll's boundary ends the "
                    "process while the runtime is linked statically (i686 mingw-w64, DWARF "
                    "unwinding registered per module)";
    NavmarkManagedCpp facade;
    UnknownOnlyObject browser;
    EXPECT_THROW(facade.ScanIEDocument(&browser, nullptr, 1), std::invalid_argument);
    EXPECT_EQ(browser.References(), 0);

    facade.add_AddItemEvent(NavmarkManagedCpp::AddItemEventHandler(&ThrowingHandler));
    EXPECT_THROW(
        NavmarkManagedCpp::ItemAddedCallbackMethod(0, FacadeTestAccess::AddItemUserData(facade)),
        std::runtime_error);
}

} // namespace
