/*
 * Checks the layout of allocated strings, the account kept of their allocation and release, the
 * clearing of a variant that owns one, and the fixed COM values. The tests compare the account
 * with a reading taken beforehand, so strings that are already alive do not disturb them. Bad
 * frees are also kept as reports until they are taken, and the test that causes two expects to
 * find exactly two, so no earlier code may leave reports behind.
 */
#include "navmark_platform/bstr_account.h"
#include "navmark_platform/oleauto.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

using NavmarkPlatform::GetBstrAccount;
using NavmarkPlatform::TakeBadFreeReports;

TEST(StringServices, AllocCarriesLengthPrefixAndNul) {
    BSTR bstr = SysAllocString(OLESTR("str_a"));
    ASSERT_NE(bstr, nullptr);
    EXPECT_EQ(SysStringLen(bstr), 5u);
    // The four bytes before the text hold its size: five units of two bytes make 10, without the
    // terminator.
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(bstr)[-1], 10u) << "prefix counts bytes";
    EXPECT_EQ(bstr[5], OLESTR('\0'));
    SysFreeString(bstr);

    // The explicit length carries the copy past the inner NUL, where SysAllocString would stop.
    BSTR bstrInner = SysAllocStringLen(OLESTR("a\0b"), 3);
    EXPECT_EQ(SysStringLen(bstrInner), 3u) << "embedded NULs are kept";
    EXPECT_EQ(std::basic_string_view<OLECHAR>(bstrInner, 3),
              std::basic_string_view<OLECHAR>(OLESTR("a\0b"), 3));
    SysFreeString(bstrInner);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr); // a no-op, as on the platform
}

TEST(StringServices, AccountTracksLiveStrings) {
    const auto before = GetBstrAccount();
    BSTR bstr1 = SysAllocString(OLESTR("one"));
    // A null source with a length still allocates a string of four units, so it counts as live.
    BSTR bstr2 = SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(GetBstrAccount().nLive, before.nLive + 2);
    EXPECT_TRUE(NavmarkPlatform::IsLiveBstr(bstr1));
    SysFreeString(bstr1);
    SysFreeString(bstr2);
    const auto after = GetBstrAccount();
    EXPECT_EQ(after.nLive, before.nLive);
    EXPECT_EQ(after.nAllocated - before.nAllocated, 2u);
    EXPECT_EQ(after.nFreed - before.nFreed, 2u);
    EXPECT_FALSE(NavmarkPlatform::IsLiveBstr(bstr1));
}

// The second free of the same string and the free of a stack array must each add one bad free.
TEST(StringServices, DoubleFreeAndForeignPointerAreReportedNotFreed) {
    const auto before = GetBstrAccount();
    BSTR bstr = SysAllocString(OLESTR("twice"));
    SysFreeString(bstr);
    SysFreeString(bstr);
    OLECHAR szForeign[] = OLESTR("not a BSTR");
    SysFreeString(szForeign);
    EXPECT_EQ(GetBstrAccount().nBadFrees - before.nBadFrees, 2u);
    EXPECT_EQ(TakeBadFreeReports().size(), 2u);
    EXPECT_TRUE(TakeBadFreeReports().empty()) << "reports are taken once";
}

TEST(StringServices, VariantClearFreesStringAndEmpties) {
    VARIANT var;
    VariantInit(&var);
    EXPECT_EQ(V_VT(&var), VT_EMPTY);
    V_VT(&var) = VT_BSTR;
    V_BSTR(&var) = SysAllocString(OLESTR("value"));
    // Read after the allocation, so the drop by one below is the work of VariantClear alone.
    const auto nLive = GetBstrAccount().nLive;
    EXPECT_EQ(VariantClear(&var), S_OK);
    EXPECT_EQ(GetBstrAccount().nLive, nLive - 1);
    EXPECT_EQ(V_VT(&var), VT_EMPTY);
}

TEST(ComBase, PublishedValues) {
    // HRESULT is signed and failures are negative, hence the casts before comparing with the
    // hexadecimal values.
    EXPECT_EQ(static_cast<std::uint32_t>(E_FAIL), 0x80004005u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_NOINTERFACE), 0x80004002u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_ACCESSDENIED), 0x80070005u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_OUTOFMEMORY), 0x8007000Eu);
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_TRUE(FAILED(E_POINTER));
    // These sizes must hold even where the compiler's own long has eight bytes; a mismatch stops
    // the build.
    static_assert(sizeof(LONG) == 4 && sizeof(OLECHAR) == 2 && sizeof(VARIANT_BOOL) == 2);
    static_assert(VARIANT_TRUE == -1);
}

} // namespace
