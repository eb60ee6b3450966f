// Names of parameterised GoogleTest cases.
#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace NavmarkTestSupport {

// Words run together, each capitalised: "every kind" gives "EveryKind".
inline std::string CamelCaseName(std::string_view strWords) {
    std::string str;
    bool bUpper = true;
    for (const char ch : strWords) {
        if (ch == ' ') {
            bUpper = true;
        } else {
            str.push_back(bUpper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch)))
                                 : ch);
            bUpper = false;
        }
    }
    return str;
}

// After the case's pszName field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& testInfo) const {
        return testInfo.param.pszName;
    }
};

} // namespace NavmarkTestSupport
