// The stand-in's interface identifiers, which every build but Windows scans with, are those of
// the SDK that the Windows build uses (stand_in_iids.h holds both).
#include "stand_in_iids.h"

#include <cstdio>
#include <exdisp.h>
#include <gtest/gtest.h>
#include <mshtml.h>
#include <oaidl.h>
#include <string>
#include <string_view>

namespace {

std::string Text(const IID& iid) {
    char szText[40];
    std::snprintf(szText, sizeof szText, "%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned long>(iid.Data1), iid.Data2, iid.Data3, iid.Data4[0],
                  iid.Data4[1], iid.Data4[2], iid.Data4[3], iid.Data4[4], iid.Data4[5],
                  iid.Data4[6], iid.Data4[7]);
    return szText;
}

TEST(StandInIidTest, EqualTheSdkIids) {
    for (const StandInIid& row : StandInIids) {
        EXPECT_EQ(Text(row.standIn), Text(*row.pSdkIid)) << row.pszName;
    }
}

TEST(StandInIidTest, EveryStandInInterfaceHasOne) {
    for (const char* pszInterface : StandInInterfaces) {
        const std::string strName = std::string("IID_") + pszInterface;
        bool bFound = false;
        for (const StandInIid& row : StandInIids) {
            bFound = bFound || strName == row.pszName;
        }
        EXPECT_TRUE(bFound) << strName;
    }
}

} // namespace
