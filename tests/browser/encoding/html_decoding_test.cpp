// The decoding of a document's bytes as a browser decides it, and the prescan for a declared
// encoding, called directly (the loader's suites follow the same rules through whole pages).
#include "browser/encoding/encoding_prescan.h"
#include "browser/encoding/html_decoding.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(EncodingTest, UnassignedWindows1252ByteBecomesTheControlOfTheSameNumber) {
    const auto decoded = NavmarkBrowser::DecodeHtml("<p>a\x81\x9D");
    EXPECT_EQ(decoded.strEncoding, "windows-1252");
    EXPECT_EQ(decoded.strUtf8, "<p>a\xC2\x81\xC2\x9D");
}

TEST(EncodingTest, PrescanOfBrokenMarkupEndsWithoutAnEncoding) {
    // Unclosed quotes, comments and tags end the prescan without an encoding.
    for (const std::string& strStart :
         std::vector<std::string>{"<meta charset='utf-8", "<!-- <meta charset=utf-8>", "<meta",
                                  "<p a='>", "<meta charset=" + std::string(2000, 'x')}) {
        EXPECT_FALSE(NavmarkBrowser::PrescanForEncoding(strStart).optEncoding) << strStart;
    }
    EXPECT_EQ(NavmarkBrowser::PrescanForEncoding("<meta/charset=koi8-u>").optEncoding, "KOI8-U");
    EXPECT_EQ(NavmarkBrowser::PrescanForEncoding(
                  "<meta http-equiv=content-type content='charset=\"gbk\"'>")
                  .optEncoding,
              "GBK");
    EXPECT_EQ(NavmarkBrowser::CharsetOfContentType("text/html; charset = utf-8;x"), "utf-8");
    EXPECT_FALSE(NavmarkBrowser::CharsetOfContentType("text/html; charset=\"utf-8"));
}

} // namespace
