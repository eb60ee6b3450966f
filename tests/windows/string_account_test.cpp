// The string account under Wine: the strings of the test program's own OLEAUT32 calls and of
// NavmarkManagedCpp.dll's are entered in the one account, so a double free is caught and
// reported there instead of reaching the system's allocator.
#include "browser/memory/not_implemented_base.h"
#include "browser/memory/page.h"
#include "facade/navmark_managed_cpp.h"
#include "navmark_platform/bstr_account.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using NavmarkPlatform::GetBstrAccount;
using NavmarkPlatform::IsLiveBstr;
using NavmarkPlatform::TakeBadFreeReports;

// A browser object on the test's stack that records, as each status text arrives, whether the
// account holds it.
class AccountCheckingBrowser final : public NavmarkBrowser::NotImplementedBase<IWebBrowser2> {
public:
    AccountCheckingBrowser() = default;
    AccountCheckingBrowser(const AccountCheckingBrowser&) = delete;
    AccountCheckingBrowser& operator=(const AccountCheckingBrowser&) = delete;
    ~AccountCheckingBrowser() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) {
            return E_POINTER;
        }
        *ppvObject = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch) &&
            !IsEqualIID(riid, IID_IWebBrowser2)) {
            return E_NOINTERFACE;
        }
        *ppvObject = static_cast<IWebBrowser2*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nReferences; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_nReferences; }

    HRESULT STDMETHODCALLTYPE put_StatusText(BSTR StatusText) override {
        vecInAccount.push_back(IsLiveBstr(StatusText));
        return S_OK;
    }

    ULONG References() const { return m_nReferences; }
    std::vector<bool> vecInAccount;

private:
    ULONG m_nReferences = 0;
};

TEST(StringAccount, HoldsTheStringsTheLibraryAllocates) {
    NavmarkBrowser::Page page;
    page.Top().AddLink(OLESTR("Home"), OLESTR("http://example.test/"));
    page.Top().AddLink(OLESTR("News"), OLESTR("http://example.test/news"));
    AccountCheckingBrowser browser;
    const auto before = GetBstrAccount();
    {
        NavmarkIEHelper::NavmarkManagedCpp facade;
        facade.ScanIEDocument(&browser, page.Document().Get(), 2);
    }
    EXPECT_EQ(browser.vecInAccount, (std::vector<bool>{true, true}));
    EXPECT_EQ(browser.References(), 0u);
    const auto after = GetBstrAccount();
    EXPECT_EQ(after.nLive, before.nLive);
    EXPECT_GT(after.nFreed, before.nFreed + 2) << "the library's status texts and the page's";
}

TEST(StringAccount, ReportsADoubleFreeOfTheProgramsOwnImports) {
    const auto nBadFreesBefore = GetBstrAccount().nBadFrees;
    BSTR bstr = SysAllocString(OLESTR("twice"));
    ASSERT_TRUE(IsLiveBstr(bstr));
    SysFreeString(bstr);
    SysFreeString(bstr);
    EXPECT_EQ(TakeBadFreeReports().size(), 1u);
    EXPECT_EQ(GetBstrAccount().nBadFrees, nBadFreesBefore + 1);
}

} // namespace
