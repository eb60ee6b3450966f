// NavmarkManagedCpp.dll as a client on Windows uses it: the real library, loaded with the real
// OLE Automation services, its facades numbered in the process-wide list, their events, a scan
// of a document the engine cannot read, lookups and disposal.
#include "facade/navmark_managed_cpp.h"
#include "tests/windows/unknown_only_object.h"

#include <gtest/gtest.h>
#include <memory>
#include <mshtml.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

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

// The facade's two user-data values, as the library's C interface gives them.
std::pair<std::int32_t, std::int32_t> UserData(const NavmarkManagedCpp& facade) {
    std::pair<std::int32_t, std::int32_t> values{-1, -1};
    EXPECT_EQ(NavmarkFacade_GetUserData(facade.Handle(), &values.first, &values.second),
              NAVMARK_OK);
    return values;
}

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
    EXPECT_EQ(UserData(first), std::make_pair(0, 1));
    EXPECT_EQ(UserData(second), std::make_pair(2, 3));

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
    EXPECT_EQ(first.ScanIEDocument(nullptr, &document, 10), 0);
    ExpectNoItems(first);
    ExpectNoItems(second);
    EXPECT_EQ(document.References(), 0);
}

// Every error of the library reaches the client as the exception the facade promises, and a
// handler's exception as the same object, though the runtime is linked into the DLL statically
// (its unwinder knows only its own module's frames): no exception crosses the boundary, the C
// interface carries statuses, and the facade compiled into this program throws.
TEST(ManagedCppLibraryTest, ErrorsReachTheClientAsExceptionsAndTheProcessGoesOn) {
    NavmarkManagedCpp facade;
    UnknownOnlyObject browser;
    EXPECT_THROW(facade.ScanIEDocument(&browser, nullptr, 1), std::invalid_argument);
    EXPECT_EQ(browser.References(), 0);
    EXPECT_THROW(NavmarkManagedCpp::ItemAddedCallbackMethod(0, -1), std::out_of_range);

    // Remembers the exception object it throws.
    struct ThrowingHandler {
        void OnItemAdded(NavmarkManagedCpp&, NavmarkManagedCpp::AddItemEventArgs&) {
            try {
                throw std::runtime_error("thrown by the client's handler");
            } catch (const std::runtime_error& error) {
                pThrown = &error;
                throw;
            }
        }
        const std::runtime_error* pThrown = nullptr;
    } handler;
    facade.add_AddItemEvent(
        NavmarkManagedCpp::AddItemEventHandler(&handler, &ThrowingHandler::OnItemAdded));
    try {
        NavmarkManagedCpp::ItemAddedCallbackMethod(0, UserData(facade).first);
        ADD_FAILURE() << "the handler's exception was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(&error, handler.pThrown);
    }

    auto pGone = std::make_unique<NavmarkManagedCpp>();
    const std::int32_t nGone = UserData(*pGone).second;
    pGone.reset();
    EXPECT_THROW(NavmarkManagedCpp::ProgressCallbackMethod(0, 1, nGone), std::out_of_range);
}

} // namespace
