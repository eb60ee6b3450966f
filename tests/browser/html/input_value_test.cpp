// Field values as the value sanitization of each input type cleans them, from the value
// attribute to the value the field gives.
#include "loader_test_support.h"
#include "tests/support/input_value_cases.h"

#include <gtest/gtest.h>

namespace {

using NavmarkLoaderTest::LoadPage;
using NavmarkLoaderTest::Text;
using NavmarkTestSupport::InputMarkup;
using NavmarkTestSupport::InputValueCase;

class InputValueTest : public testing::TestWithParam<InputValueCase> {};

TEST_P(InputValueTest, CleanedByTheType) {
    const auto site = LoadPage("<form>" + InputMarkup(GetParam()) + "</form>");
    const auto& input =
        *site.vecDocuments.at(0).pDocument->forms.vecItems.at(0)->all.vecItems.at(0);
    EXPECT_EQ(Text(input.optValue), GetParam().optExpected.value_or("<null>"))
        << InputMarkup(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Types, InputValueTest,
                         testing::ValuesIn(NavmarkTestSupport::InputValueCases()),
                         NavmarkLoaderTest::CaseName());

} // namespace
