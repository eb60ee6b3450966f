/*
 * Checks how a PAGE argument is told apart as a web address, another address or a file name. Each
 * case asks both questions of the same text, since a file: or ftp: address is an address but not a
 * web address.
 */
#include "programs/common/page_address.h"

#include <gtest/gtest.h>

namespace NavmarkCli {
namespace {

struct AddressCase {
    const char* pszName;
    const char* pszPage;
    bool bWebAddress;
    bool bAddress;
};

class PageAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(PageAddress, IsToldFromAFile) {
    EXPECT_EQ(IsWebAddress(GetParam().pszPage), GetParam().bWebAddress);
    EXPECT_EQ(IsAddress(GetParam().pszPage), GetParam().bAddress);
}

// Capitals in the scheme make no difference. The slashes do: "http:page.html" has the colon but
// not "://", so it counts as a file name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageAddress,
    testing::Values(AddressCase{"Http", "http://127.0.0.1:8000/index.html", true, true},
                    AddressCase{"HttpsInCapitals", "HTTPS://example.org/", true, true},
                    AddressCase{"FileAddress", "file:///tmp/page.html", false, true},
                    AddressCase{"OtherScheme", "ftp://example.org/page.html", false, true},
                    AddressCase{"RelativeFile", "pages/index.html", false, false},
                    AddressCase{"FileNamedLikeAScheme", "http.html", false, false},
                    AddressCase{"SchemeWithoutSlashes", "http:page.html", false, false}),
    [](const testing::TestParamInfo<AddressCase>& caseInfo) { return caseInfo.param.pszName; });

} // namespace
} // namespace NavmarkCli
