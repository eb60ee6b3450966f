// Names parameterised GoogleTest cases after their pszName field.
#pragma once

#include <gtest/gtest.h>
#include <string>

namespace NavmarkTestSupport {

struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& testInfo) const {
        return testInfo.param.pszName;
    }
};

} // namespace NavmarkTestSupport
