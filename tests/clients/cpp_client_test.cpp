// A C++ client of the shipped NavmarkManagedCpp library, through the C++ facade compiled into
// it: every error of the library arrives as the exception the facade promises, a handler's
// exception as the same object, and the process goes on.
#include "browser/memory/accounting.h"
#include "browser/memory/page.h"
#include "facade/navmark_managed_cpp.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using NavmarkIEHelper::NavmarkManagedCpp;
using AddItemEventArgs = NavmarkManagedCpp::AddItemEventArgs;

class CppClient : public testing::Test {
protected:
    CppClient() {
        // The order of the links fixes the item indices the tests rely on: "First" is 0, "Second"
        // 1 and "Third" 2.
        for (const OLECHAR* pszText : {OLESTR("First"), OLESTR("Second"), OLESTR("Third")}) {
            m_page.Top().AddLink(pszText, OLESTR("h"));
        }
        m_facade.add_AddItemEvent(NavmarkManagedCpp::AddItemEventHandler(this, &CppClient::OnItem));
    }

    void OnItem(NavmarkManagedCpp& sender, AddItemEventArgs& args) {
        // The index is stored before m_onItem runs, so an item whose handler throws is still
        // listed: a throw at item 1 leaves {0, 1}.
        m_vecItems.push_back(args.ItemIndex());
        if (m_onItem) {
            m_onItem(sender, args);
        }
    }

    // The fixture keeps no ComPtr of its own, which lets the live object count fall to zero once
    // the scan has ended.
    void Scan() { m_facade.ScanIEDocument(m_page.Browser().Get(), m_page.Document().Get(), 10); }

    // After an error: nothing of the page is held, and the facade scans normally again.
    void ExpectScansNormally() {
        // The count has to be read before the new scan, which uses browser objects of its own.
        EXPECT_EQ(NavmarkBrowser::LiveObjectCount(), 0u);
        // Without this reset the handler of the failed case would run again and break the second
        // scan as well.
        m_onItem = nullptr;
        m_vecItems.clear();
        Scan();
        EXPECT_EQ(m_vecItems, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(m_facade.GetLinkString(2), WideString(OLESTR("Third")));
    }

    // Returns the number under which the facade's item callback is called, which a test needs to
    // raise the event directly without a scan. The progress number is fetched too, because the
    // call fills both, and is dropped.
    int UserData() const {
        std::int32_t nAddItem = 0;
        std::int32_t nProgressStep = 0;
        NavmarkFacade_GetUserData(m_facade.Handle(), &nAddItem, &nProgressStep);
        return nAddItem;
    }

    NavmarkBrowser::Page m_page;
    NavmarkManagedCpp m_facade;
    std::vector<int> m_vecItems;
    // Empty unless a test sets it; OnItem then only records the index.
    std::function<void(NavmarkManagedCpp&, AddItemEventArgs&)> m_onItem;
};

// One error of the library, and the exception the client must catch for it.
struct ErrorCase {
    const char* pszName;
    // A plain function pointer, so the lambdas of the table cannot capture. They get the fixture's
    // objects as arguments, and onItem by reference so that they can install a handler that OnItem
    // will call.
    void (*pfnCause)(NavmarkManagedCpp& facade, NavmarkBrowser::Page& page,
                     std::function<void(NavmarkManagedCpp&, AddItemEventArgs&)>& onItem);
    // A type_info cannot be copied, but the object typeid yields lives until the program ends, so
    // the table can keep a reference.
    const std::type_info& expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const ErrorCase& errorCase, std::ostream* pOut) {
    *pOut << errorCase.pszName;
}

class LibraryError : public CppClient, public testing::WithParamInterface<ErrorCase> {
public:
    // Public and static because the table's lambdas and a test of the base fixture call it from
    // outside the class.
    static void ScanOf(NavmarkManagedCpp& facade, NavmarkBrowser::Page& page) {
        facade.ScanIEDocument(page.Browser().Get(), page.Document().Get(), 10);
    }
};

const ErrorCase errorCases[] = {
    {"NullDocument",
     [](NavmarkManagedCpp& facade, NavmarkBrowser::Page& page, auto&) {
         facade.ScanIEDocument(page.Browser().Get(), nullptr, 10);
     },
     typeid(std::invalid_argument)},
    {"ScanFromItsOwnEvent",
     [](NavmarkManagedCpp& facade, NavmarkBrowser::Page& page, auto& onItem) {
         // The handler starts a second scan on the facade that is raising the event. The nested
         // call is the one expected to fail, and its error then has to pass through the handler
         // and out of the outer scan.
         onItem = [&page](NavmarkManagedCpp& sender, AddItemEventArgs&) {
             LibraryError::ScanOf(sender, page);
         };
         LibraryError::ScanOf(facade, page);
     },
     typeid(std::logic_error)},
    {"DisposalFromItsOwnEvent",
     [](NavmarkManagedCpp& facade, NavmarkBrowser::Page& page, auto& onItem) {
         onItem = [](NavmarkManagedCpp& sender, AddItemEventArgs& args) {
             // Item 1 is the middle one of three, so the scan still has an item to come when
             // Dispose() is called.
             if (args.ItemIndex() == 1) {
                 sender.Dispose();
             }
         };
         LibraryError::ScanOf(facade, page);
     },
     typeid(std::logic_error)},
    {"HandlerError",
     [](NavmarkManagedCpp& facade, NavmarkBrowser::Page& page, auto& onItem) {
         onItem = [](NavmarkManagedCpp&, AddItemEventArgs& args) {
             if (args.ItemIndex() == 2) {
                 throw std::runtime_error("the client's handler failed");
             }
         };
         LibraryError::ScanOf(facade, page);
     },
     typeid(std::runtime_error)},
    {"RaiseUnderNoValue",
     [](NavmarkManagedCpp&, NavmarkBrowser::Page&, auto&) {
         // No facade is expected to own the number -1, so the lookup has to fail before a handler
         // is called.
         NavmarkManagedCpp::ItemAddedCallbackMethod(0, -1);
     },
     typeid(std::out_of_range)},
    {"RaiseOfADestroyedFacade",
     [](NavmarkManagedCpp&, NavmarkBrowser::Page&, auto&) {
         std::int32_t nAddItem = 0;
         std::int32_t nProgressStep = 0;
         {
             // The inner block ends the facade's life before the raise below, while its number
             // survives in the variables declared outside.
             const NavmarkManagedCpp gone;
             NavmarkFacade_GetUserData(gone.Handle(), &nAddItem, &nProgressStep);
         }
         NavmarkManagedCpp::ProgressCallbackMethod(1, 2, nProgressStep);
     },
     typeid(std::out_of_range)},
};

TEST_P(LibraryError, ReachesTheClientAsItsExceptionAndTheFacadeGoesOn) {
    const ErrorCase& errorCase = GetParam();
    try {
        errorCase.pfnCause(m_facade, m_page, m_onItem);
        // ADD_FAILURE does not end the test, so the check that the facade still works runs in any
        // case.
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& error) {
        // typeid of the reference gives the thrown object's exact type. Catching std::logic_error
        // would not be enough, since std::invalid_argument and std::out_of_range derive from it
        // and would pass for it.
        EXPECT_EQ(typeid(error), errorCase.expected) << error.what();
    }
    ExpectScansNormally();
}

INSTANTIATE_TEST_SUITE_P(CppClient, LibraryError, testing::ValuesIn(errorCases),
                         [](const auto& paramInfo) { return paramInfo.param.pszName; });

// A handler's exception leaves the scan, or the direct raise, as the very object it threw.
class HandlerException : public CppClient, public testing::WithParamInterface<bool> {};

TEST_P(HandlerException, IsRethrownAsTheSameObject) {
    // The type has no std::exception base and is local to the test, so the library cannot know it
    // and has to carry the object through unchanged.
    struct HandlerError {
        int nItem;
    };
    const HandlerError* pThrown = nullptr;
    m_onItem = [&pThrown](NavmarkManagedCpp&, AddItemEventArgs& args) {
        if (args.ItemIndex() == 1) {
            try {
                throw HandlerError{args.ItemIndex()};
            } catch (const HandlerError& error) {
                // The catch by reference names the exception object itself, and the bare throw
                // sends that same object on. This makes its address comparable with the one the
                // client catches later.
                pThrown = &error;
                throw;
            }
        }
    };
    const bool bDuringScan = GetParam();
    try {
        if (bDuringScan) {
            Scan();
        } else {
            // The direct raise reports item 1 alone, without a scan, so the list below is {1}. A
            // scan reports item 0 first and gives {0, 1}; item 2 is absent because the throw ends
            // the scan.
            NavmarkManagedCpp::ItemAddedCallbackMethod(1, UserData());
        }
        ADD_FAILURE() << "no exception";
    } catch (const HandlerError& error) {
        EXPECT_EQ(&error, pThrown);
        EXPECT_EQ(error.nItem, 1);
    }
    EXPECT_EQ(m_vecItems, (bDuringScan ? std::vector<int>{0, 1} : std::vector<int>{1}));
    ExpectScansNormally();
}

INSTANTIATE_TEST_SUITE_P(CppClient, HandlerException, testing::Bool(), [](const auto& paramInfo) {
    return paramInfo.param ? "DuringAScan" : "ThroughTheDirectPath";
});

// A handler's exception inside a scan that a handler of another facade's scan started: each
// scan call rethrows it, the outer one last.
TEST_F(CppClient, HandlerExceptionCrossesNestedScansOfTwoFacades) {
    NavmarkManagedCpp inner;
    inner.add_AddItemEvent(NavmarkManagedCpp::AddItemEventHandler(
        +[](NavmarkManagedCpp&, AddItemEventArgs&) { throw std::length_error("inner"); }));
    int nRethrownInside = 0;
    m_onItem = [&](NavmarkManagedCpp&, AddItemEventArgs& args) {
        // Only item 0 of the outer scan starts the inner one, whose handler throws at its first
        // item. The error is caught and counted here as std::length_error, then rethrown into the
        // outer scan.
        if (args.ItemIndex() == 0) {
            try {
                LibraryError::ScanOf(inner, m_page);
            } catch (const std::length_error&) {
                ++nRethrownInside;
                throw;
            }
        }
    };
    EXPECT_THROW(Scan(), std::length_error);
    EXPECT_EQ(nRethrownInside, 1);
    // The inner facade is still alive here, so the zero count of live objects covers it too.
    ExpectScansNormally();
}

} // namespace
