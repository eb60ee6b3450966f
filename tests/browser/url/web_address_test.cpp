// Web addresses against the URL Standard's own test cases (web-platform-tests' URL and IDNA
// data), with the few cases where this loader knowingly differs named in a table.
#include "browser/url/uri_text.h"
#include "browser/url/url_record.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using NavmarkBrowser::ParseUrl;
using NavmarkBrowser::SerializeUrl;

bool IsSurrogateEscape(std::string_view str, std::size_t nAt, char chFirstLow, char chFirstHigh) {
    // The length test comes first, so callers may pass a position at or past the end and get
    // false. Setting bit 0x20 turns "D" into "d" and leaves the digits 8 and 9 as they are, since
    // they already have that bit.
    if (nAt + 6 > str.size() || str[nAt] != '\\' || str[nAt + 1] != 'u' ||
        (str[nAt + 2] | 0x20) != 'd') {
        return false;
    }
    const char ch = static_cast<char>(str[nAt + 3] | 0x20);
    return ch >= chFirstLow && ch <= chFirstHigh;
}

// JSON text with every unpaired surrogate escape turned into U+FFFD, as a browser's address
// parser takes such a string; the JSON library refuses them.
std::string WithoutLoneSurrogates(std::string_view str) {
    // Works on the raw JSON text, before parsing, and copies everything but unpaired surrogate
    // escapes unchanged.
    std::string strOut;
    for (std::size_t n = 0; n < str.size(); ++n) {
        // A backslash that is the last character has nothing after it to examine and is copied
        // like any other character.
        if (str[n] != '\\' || n + 1 >= str.size()) {
            strOut += str[n];
            continue;
        }
        const bool bHigh = IsSurrogateEscape(str, n, '8', 'b');
        const bool bLow = IsSurrogateEscape(str, n, 'c', 'f');
        // A high escape followed directly by a low one is a valid pair and is kept whole: twelve
        // characters, eleven skipped here and one by the loop. After a high followed by another
        // high, the first is replaced and the second gets its own turn in the next round.
        if (bHigh && IsSurrogateEscape(str, n + 6, 'c', 'f')) {
            strOut.append(str.substr(n, 12));
            n += 11;
        } else if (bHigh || bLow) {
            strOut += "\\ufffd";
            n += 5;
        } else {
            strOut.append(str.substr(n, 2)); // any other escape, "\\\\" included
            ++n;
        }
    }
    return strOut;
}

// A missing file records a failure and gives an empty array, so the calling test runs no cases but
// still fails, with the path in its message. Malformed JSON makes parse throw instead.
nlohmann::json ReadStandardsData(const std::string& strFile) {
    const std::string strPath = std::string(NAVMARK_STANDARDS_DATA_DIR) + "/" + strFile;
    std::ifstream file(strPath);
    if (!file) {
        ADD_FAILURE() << "the web standards' test data is missing: " << strPath
                      << " (the shared folder belongs beside the clone)";
        return nlohmann::json::array();
    }
    std::ostringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(WithoutLoneSurrogates(text.str()));
}

// The address that input gives against base (none where base is null), or null for a failure.
std::optional<std::string> Parsed(const std::string& strInput,
                                  const std::optional<std::string>& optBase) {
    // Cases without a base go through ParseUrl and SerializeUrl, those with one through
    // ResolveAddress, so the standard's table exercises both entries.
    if (!optBase) {
        const auto optUrl = ParseUrl(strInput);
        return optUrl ? std::optional(SerializeUrl(*optUrl)) : std::nullopt;
    }
    return NavmarkBrowser::ResolveAddress(*optBase, strInput);
}

// Hosts of the IDNA data that this loader turns to ASCII otherwise, and why: Debian 12's ICU
// (72) carries the IDNA mapping table of Unicode 15.0, and these cases need a later one.
constexpr const char* kGeorgianCapital =
    "Georgian capital letters map to small ones in later tables; 15.0 disallows them";
constexpr const char* kCapitalSharpS =
    "capital sharp s maps to \u00DF in later tables, to ss in 15.0";
constexpr const char* kLaterUnicode =
    "a character that later tables map, ignore or allow; 15.0 disallows it";

const std::map<std::string, std::string> kIdnaDifferences{
    {"FA\u1E9E.de", kCapitalSharpS},
    {"FA\u1E9E.DE", kCapitalSharpS},
    {"\uF951\U0002F868\U0002F874\U0002F91F\U0002F95F\U0002F9BF", kLaterUnicode},
    {"=\u0338\u1899>\u0338.\u1109\u1169\u11BE-\u1874\u10A0", kGeorgianCapital},
    {"\u2260\u1899\u226F.\uC1A3-\u1874\u10A0", kGeorgianCapital},
    {"\U0001E925\U000E016E\uFF0E\u1844\u10AE", kGeorgianCapital},
    {"\U0001E925\U000E016E.\u1844\u10AE", kGeorgianCapital},
    {"\U0001E903\U000E016E.\u1844\u10AE", kGeorgianCapital},
    {"\U0001E903.\u1844\u10AE", kGeorgianCapital},
    {"\U0001E903\U000E016E\uFF0E\u1844\u10AE", kGeorgianCapital},
    {"\U0001E925.\u1844\u10AE", kGeorgianCapital},
    {"\u00DF\uFF61\U000102F3\u10AC\u0FB8", kGeorgianCapital},
    {"\u00DF\u3002\U000102F3\u10AC\u0FB8", kGeorgianCapital},
    {"SS\u3002\U000102F3\u10AC\u0FB8", kGeorgianCapital},
    {"Ss\u3002\U000102F3\u10AC\u0FB8", kGeorgianCapital},
    {"SS.\U000102F3\u10AC\u0FB8", kGeorgianCapital},
    {"Ss.\U000102F3\u10AC\u0FB8", kGeorgianCapital},
    {"SS\uFF61\U000102F3\u10AC\u0FB8", kGeorgianCapital},
    {"Ss\uFF61\U000102F3\u10AC\u0FB8", kGeorgianCapital},
    {"\u10BA\U000102F8\U000E0104\u3002\U0001D7DD\uD7F6\u103A", kGeorgianCapital},
    {"\u10BA\U000102F8\U000E0104\u30025\uD7F6\u103A", kGeorgianCapital},
    {"\u10BA\U000102F8.5\uD7F6\u103A", kGeorgianCapital},
    {"\uA846\u3002\u2183\u0FB5\uB1AE-", kLaterUnicode},
    {"\uA846\u3002\u2183\u0FB5\u1102\u116A\u11C1-", kLaterUnicode},
    {"\u2132\u17D2.=\u0338", kLaterUnicode},
    {"\u2132\u17D2.\u2260", kLaterUnicode},
    {"\uA9D0\u04C0\u1BAA\u08F6\uFF0E\uB235", kLaterUnicode},
    {"\uA9D0\u04C0\u1BAA\u08F6\uFF0E\u1102\u116F\u11BC", kLaterUnicode},
    {"\uA9D0\u04C0\u1BAA\u08F6.\uB235", kLaterUnicode},
    {"\uA9D0\u04C0\u1BAA\u08F6.\u1102\u116F\u11BC", kLaterUnicode},
    {"\u3002\u3002\u10A3\u226F", kGeorgianCapital},
    {"\u3002\u3002\u10A3>\u0338", kGeorgianCapital},
    {"\u06B9\uFF0E\u1873\u115F", kLaterUnicode},
    {"\u06B9.\u1873\u115F", kLaterUnicode},
    {"SS\uAAF6\u18A5.\u22B6\u10C1\u10B6", kGeorgianCapital},
    {"Ss\uAAF6\u18A5.\u22B6\u10C1\u2D16", kGeorgianCapital},
    {"\u10BA.\u03A3", kGeorgianCapital},
    {"\u10BA.\u03C2", kGeorgianCapital},
    {"\u10BA.\u03C3", kGeorgianCapital},
    {"\u10A1\u755D.<\u0338", kGeorgianCapital},
    {"\u10A1\u755D.\u226E", kGeorgianCapital},
    {"\U0001F57C\uFF0E\uFFA0", kLaterUnicode},
    {"\U0001F57C.\u1160", kLaterUnicode},
    {"\u03C2\u10C5\u3002\u075A", kGeorgianCapital},
    {"\u03A3\u10C5\u3002\u075A", kGeorgianCapital},
    {"\u03A3\u10C5.\u075A", kGeorgianCapital},
    {"\U00010A57.\u10A9\u10B5", kGeorgianCapital},
    {"\U00010A57.\u10A9\u2D15", kGeorgianCapital},
    {"\U0003293120.\u97F3.\uA8661.", kLaterUnicode},
    {"\u10B5\u3002\u06F0\u226E\u00DF\u0745", kGeorgianCapital},
    {"\u10B5\u3002\u06F0<\u0338\u00DF\u0745", kGeorgianCapital},
    {"\u10B5\u3002\u06F0\u226ESS\u0745", kGeorgianCapital},
    {"\u10B5\u3002\u06F0<\u0338SS\u0745", kGeorgianCapital},
    {"\u10B5\u3002\u06F0\u226ESs\u0745", kGeorgianCapital},
    {"\u10B5\u3002\u06F0<\u0338Ss\u0745", kGeorgianCapital},
    {"\u10B5.\u06F0<\u0338SS\u0745", kGeorgianCapital},
    {"\u10B5.\u06F0\u226ESS\u0745", kGeorgianCapital},
    {"\u10B5.\u06F0\u226ESs\u0745", kGeorgianCapital},
    {"\u10B5.\u06F0<\u0338Ss\u0745", kGeorgianCapital},
    {"\U00032B9A9\uA369\u17D3.ss", kLaterUnicode},
    {"\U00032B9A9\uA369\u17D3.SS", kLaterUnicode},
    {"\u10B6\u0366.", kGeorgianCapital},
    {"\u08BB.\u10A3\U0001E012", kGeorgianCapital},
    {"\u650C\uABED.\u1896-\u10B8", kGeorgianCapital},
    {"\U0001F0B4\u10AB.\u226E", kGeorgianCapital},
    {"\U0001F0B4\u10AB.<\u0338", kGeorgianCapital},
    {"\U0001D175\u30029\U0001E008\u4B3A1.", kLaterUnicode},
    {"\u17B4.\uCB87-", kLaterUnicode},
    {"\u17B4.\u110D\u1170\u11AE-", kLaterUnicode},
    {"\u10C1\u10B16\u0318\u3002\u00DF\u1B03", kGeorgianCapital},
    {"\u10C1\u10B16\u0318\u3002SS\u1B03", kGeorgianCapital},
    {"\u10C1\u2D116\u0318\u3002Ss\u1B03", kGeorgianCapital},
    {"\u10C1\u10B16\u0318.SS\u1B03", kGeorgianCapital},
    {"\u10C1\u2D116\u0318.Ss\u1B03", kGeorgianCapital},
};

TEST(WebAddressTest, StandardUrlCases) {
    const nlohmann::json cases = ReadStandardsData("wpt-urltestdata.json");
    for (const nlohmann::json& testCase : cases) {
        // Entries that are not objects hold no case and are skipped.
        if (!testCase.is_object()) {
            continue;
        }
        const std::string strInput = testCase.at("input").get<std::string>();
        const std::optional<std::string> optBase =
            testCase.at("base").is_null() ? std::nullopt
                                          : std::optional(testCase.at("base").get<std::string>());
        // A missing "failure" key counts as false, and then "href" must be there, as at() throws
        // without it. For a failure case the expected value is empty, so the address has to be
        // refused.
        const std::optional<std::string> optExpected =
            testCase.value("failure", false)
                ? std::nullopt
                : std::optional(testCase.at("href").get<std::string>());
        const std::optional<std::string> optActual = Parsed(strInput, optBase);
        SCOPED_TRACE("input \"" + strInput + "\" against " + optBase.value_or("no base"));
        EXPECT_EQ(optActual, optExpected);
    }
}

// One resolver, reused for many references against one base, gives what the address parser
// gives for each: references it resolves by appending to the base's folder and references next
// to those that it must hand to the parser (dot segments, bytes the parser strips, encodes or
// reads otherwise, absolute paths, drive letters).
TEST(WebAddressTest, ResolverAgreesWithTheParserForEveryReference) {
    // The bases range from ones with a folder to append to, through a bare host and file addresses
    // with and without a drive, to mailto, which has no folder. The last is no address at all:
    // with it the resolver must give nothing, even for absolute references.
    const std::string_view kBases[] = {"http://user:pw@example.org:8080/a/b/page.html?q#f",
                                       "http://example.org",
                                       "https://example.org/dir/",
                                       "file:///tmp/site/index.html",
                                       "file:///C:/site/index.html",
                                       "file:///C:",
                                       "file://host/share/x",
                                       "web+demo:/.//not-a-host/x",
                                       "mailto:someone@example.org",
                                       "no address"};
    const std::string_view kReferences[] = {
        "page.html", "a/b/c.html", "a//b", "a/", "~x_y-z.1", "./a", "a/./b", "a/..", "..", ".",
        "a%2e", "a b", " a", "\ta", "a\\b", "a?q", "a#f", "/abs", "//h/", "a:b", "C|/x",
        "c:", "\u00e9", "", "...", "a/.../b",
        // Absolute web addresses: those given back as written, and their near neighbours.
        "http://example.com/a/b.html", "https://images.test/picture_1_2", "http://example.com",
        "https://a-b.c1.test/", "http://a.b/~x_y-z.1/", "http://Example.com/x", "HTTP://a.b/c",
        "http://a.b./c", "http://.a.b/c", "http://a..b/c", "http://1.2.3.4/x", "http://a.0x10/",
        "http://a.b.09/", "http://a.b:80/x", "http://u@a.b/x", "http://a.b//x", "http://a.b/x/",
        "http://a.b/./x", "http://a.b/x/..", "http://a.b/x/.", "http://xn--nxasmq6b.test/",
        "http://a-.b/x", "http://-a.b/x", "https://a.b/x?q", "https://a.b/x#f", "http:/a.b/x",
        "http:a.b/x", "http:///a.b/x", "http://a.b/c d", "http://a.b\\c", "http://a.b/%41",
        "https://", "http://\u00e9.test/", "ftp://a.b/c", "ws://a.b/c"};
    for (const std::string_view strBase : kBases) {
        // One resolver serves the whole inner loop, so anything it carried over from one reference
        // to the next would show as a wrong result later in the list.
        const NavmarkBrowser::AddressResolver resolver(strBase, "UTF-8");
        const auto optBase = ParseUrl(strBase);
        for (const std::string_view strReference : kReferences) {
            SCOPED_TRACE("\"" + std::string(strReference) + "\" against " + std::string(strBase));
            // Stays empty when either the base or the reference fails to parse, and the resolver
            // must then be empty too. The parser is the yardstick here; whether it is right itself
            // is the matter of StandardUrlCases.
            std::optional<std::string> optExpected;
            if (optBase) {
                if (const auto optUrl = ParseUrl(strReference, &*optBase)) {
                    optExpected = SerializeUrl(*optUrl);
                }
            }
            EXPECT_EQ(resolver.Resolve(strReference), optExpected);
        }
    }
}

TEST(WebAddressTest, StandardIdnaCases) {
    const nlohmann::json cases = ReadStandardsData("wpt-IdnaTestV2.json");
    for (const nlohmann::json& testCase : cases) {
        if (!testCase.is_object() || testCase.at("input").get<std::string>().empty()) {
            continue;
        }
        const std::string strInput = testCase.at("input").get<std::string>();
        // The host is wrapped in a whole address, with "/x" marking where it ends, because the
        // conversion to ASCII is reached through ParseUrl. Just the host of the result is
        // compared.
        const auto optUrl = ParseUrl("https://" + strInput + "/x");
        // A refused address and a missing host both become empty, which is what a null "output" in
        // the data asks for.
        const std::optional<std::string> optHost = optUrl ? optUrl->optHost : std::nullopt;
        const std::optional<std::string> optExpected =
            testCase.at("output").is_null()
                ? std::nullopt
                : std::optional(testCase.at("output").get<std::string>());
        SCOPED_TRACE("host \"" + strInput + "\"");
        // For a known difference the check is turned round: the result has to differ from the
        // data. Once a newer mapping table makes such a case agree, the test fails until the entry
        // is taken out of kIdnaDifferences, so the table can't keep entries that no longer apply
        // to a case in the data.
        if (const auto it = kIdnaDifferences.find(strInput); it != kIdnaDifferences.end()) {
            EXPECT_NE(optHost, optExpected)
                << "passes now, so it is no longer a known difference (" << it->second << ")";
        } else {
            EXPECT_EQ(optHost, optExpected);
        }
    }
}

} // namespace
