// A batch of writes goes to the page as one evaluation: the values written into one document's
// fields in a row as data for one call, everything else in the order it came.
#include "browser/chromium/write_batch.h"

#include <gtest/gtest.h>

namespace NavmarkChromiumTest {
namespace {

std::size_t Count(const std::string& str, std::string_view strPart) {
    std::size_t n = 0;
    for (auto pos = str.find(strPart); pos != std::string::npos;
         pos = str.find(strPart, pos + strPart.size())) {
        ++n;
    }
    return n;
}

TEST(WriteBatch, ALoneExpressionGoesAsItStands) {
    NavmarkChromium::WriteBatch batch(3);
    EXPECT_EQ(batch.AddExpression("window.status = 'x'"), 19u);
    EXPECT_EQ(batch.World(), 3);
    EXPECT_EQ(batch.Script(), "window.status = 'x'");
}

TEST(WriteBatch, ARunOfWritesToOneDocumentIsOneCallInOrder) {
    NavmarkChromium::WriteBatch batch(3);
    batch.AddValueWrite(1, 7, "first");
    batch.AddValueWrite(1, 9, "say \"hi\"\n");
    batch.AddValueWrite(2, 4, "in a frame");
    batch.AddExpression("forget()");
    batch.AddValueWrite(2, 5, "after");
    const std::string strScript = batch.Script();
    EXPECT_EQ(Count(strScript, "__navmark.writes("), 3u);
    const auto nFirst =
        strScript.find("__navmark.writes(1, [[7,\"first\"],[9,\"say \\\"hi\\\"\\n\"]]");
    const auto nFrame = strScript.find("__navmark.writes(2, [[4,\"in a frame\"]]");
    const auto nForget = strScript.find("try { forget(); }");
    const auto nAfter = strScript.find("__navmark.writes(2, [[5,\"after\"]]");
    ASSERT_NE(nFirst, std::string::npos);
    ASSERT_NE(nFrame, std::string::npos);
    ASSERT_NE(nForget, std::string::npos);
    ASSERT_NE(nAfter, std::string::npos);
    EXPECT_LT(nFirst, nFrame);
    EXPECT_LT(nFrame, nForget);
    EXPECT_LT(nForget, nAfter);
    // Every step is guarded on its own; the failures are thrown together at the end.
    EXPECT_EQ(Count(strScript, "catch (e) { fail(e); }"), 4u);
    EXPECT_NE(strScript.find("throw new Error(f.join('; '))"), std::string::npos);
}

} // namespace
} // namespace NavmarkChromiumTest
