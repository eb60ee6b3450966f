#include "browser/markup/name_set.h"

#include <gtest/gtest.h>
#include <string>

namespace NavmarkBrowser::Markup {
namespace {

TEST(NameSet, HoldsItsNamesAndNoOthers) {
    const NameSet names{"a", "b", "tt", "nobr", "strike", "blockquote"};
    for (const char* pszName : {"a", "b", "tt", "nobr", "strike", "blockquote"}) {
        EXPECT_TRUE(names.Contains(pszName)) << pszName;
    }
    // Empty, longer than every name, the same first byte and length, a prefix, another case.
    for (const char* pszName : {"", "blockquotes", "c", "ta", "nob", "B", "strikE", "blockquotf"}) {
        EXPECT_FALSE(names.Contains(pszName)) << pszName;
    }
}

TEST(NameSet, NamesOfSixteenBytesAndMorePassTheFirstByteTest) {
    const NameSet names{"foreignobjectxyz", "annotation-xml-longer"};
    EXPECT_TRUE(names.Contains("foreignobjectxyz"));
    EXPECT_TRUE(names.Contains("annotation-xml-longer"));
    EXPECT_FALSE(names.Contains("foreignobjectxyy"));
}

TEST(NameSet, ALargerSetFindsEveryNameAndNoOther) {
    // More names than the smallest table's slots allow, so the table grows.
    const NameSet many{"n0",  "n1",  "n2",  "n3",  "n4",  "n5",  "n6",  "n7",  "n8",
                       "n9",  "n10", "n11", "n12", "n13", "n14", "n15", "n16", "n17",
                       "n18", "n19", "n20", "n21", "n22", "n23", "n24", "n25", "n26"};
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(many.Contains("n" + std::to_string(i)), i <= 26) << i;
    }
}

} // namespace
} // namespace NavmarkBrowser::Markup
