// The parser's memory: trees built from it are those the parser builds with its own
// allocator, for blocks of every size and after the memory was emptied, and running out of
// memory ends the parse with std::bad_alloc.
#include "browser/html/parsed_html.h"
#include "browser/html/parser_memory.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NAVMARK_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NAVMARK_TEST_SANITIZED 1
#endif
#endif

namespace {

using NavmarkBrowser::ParserMemory;

// The tree written out node by node (kind, tag, namespace, attributes, text), without
// recursion.
std::string Dump(const GumboNode& root) {
    std::string strDump;
    std::vector<std::pair<const GumboNode*, int>> vecPending{{&root, 0}};
    while (!vecPending.empty()) {
        const auto [pNode, nDepth] = vecPending.back();
        vecPending.pop_back();
        strDump += std::to_string(nDepth) + " " + std::to_string(pNode->type);
        const GumboVector* pChildren = nullptr;
        if (pNode->type == GUMBO_NODE_DOCUMENT) {
            pChildren = &pNode->v.document.children;
        } else if (pNode->type == GUMBO_NODE_ELEMENT || pNode->type == GUMBO_NODE_TEMPLATE) {
            const GumboElement& element = pNode->v.element;
            strDump +=
                " " + std::to_string(element.tag) + "/" + std::to_string(element.tag_namespace);
            for (unsigned int i = 0; i < element.attributes.length; ++i) {
                const auto* pAttribute =
                    static_cast<const GumboAttribute*>(element.attributes.data[i]);
                strDump += std::string(" ") + pAttribute->name + "=" + pAttribute->value;
            }
            pChildren = &element.children;
        } else {
            strDump += std::string(" ") + pNode->v.text.text;
        }
        strDump += "\n";
        if (pChildren != nullptr) {
            for (unsigned int i = pChildren->length; i > 0; --i) {
                vecPending.emplace_back(static_cast<const GumboNode*>(pChildren->data[i - 1]),
                                        nDepth + 1);
            }
        }
    }
    return strDump;
}

std::string Repeated(const std::string& str, int nTimes) {
    std::string strAll;
    for (int i = 0; i < nTimes; ++i) {
        strAll += str;
    }
    return strAll;
}

std::string ManyAttributes() {
    std::string strTag = "<div";
    for (int i = 0; i < 300; ++i) {
        strTag += " data-a" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    }
    return strTag + ">x</div>";
}

struct PageCase {
    const char* pszName;
    std::string strHtml;
};

class ParserMemoryTest : public testing::TestWithParam<PageCase> {};

TEST_P(ParserMemoryTest, BuildsTheTreeTheParserBuildsWithItsOwnAllocator) {
    const std::string& strHtml = GetParam().strHtml;
    GumboOutput* pExpected =
        gumbo_parse_with_options(&kGumboDefaultOptions, strHtml.data(), strHtml.size());
    const std::string strExpected = Dump(*pExpected->document);
    gumbo_destroy_output(&kGumboDefaultOptions, pExpected);

    ParserMemory memory;
    const GumboOptions options = memory.Options();
    for (int nRound = 0; nRound < 2; ++nRound) { // the second from memory emptied once
        GumboOutput* pOutput = memory.Parse(options, strHtml.data(), strHtml.size());
        ASSERT_NE(pOutput, nullptr);
        EXPECT_EQ(Dump(*pOutput->document), strExpected) << "round " << nRound;
        memory.FreeAll();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ParserMemoryTest,
    testing::Values(
        PageCase{"SmallElements", Repeated("<a href=\"page.html\">Read <b>this</b></a>\n", 3000)},
        PageCase{"LongText", "<p>" + Repeated("A long paragraph of text. ", 4000) + "</p>"},
        PageCase{"LongAttributeValue",
                 "<a title=\"" + Repeated("title ", 2000) + "\" href=x>t</a>"},
        PageCase{"ManyAttributes", ManyAttributes()},
        PageCase{"ManyChildren", "<ul>" + Repeated("<li>item", 5000) + "</ul>"},
        PageCase{"Nested", Repeated("<div>", 400) + "x" + Repeated("</div>", 400)},
        PageCase{"TablesFormsAndForeignContent",
                 Repeated("<table><tr><td><form><input value=v><select><option>o</select>"
                          "</form><svg><circle r=1></svg><!-- note --></table>",
                          500)},
        PageCase{"Empty", ""}),
    [](const testing::TestParamInfo<PageCase>& param) { return param.param.pszName; });

// Outside a parse, a block too large for any heap (a size close to the largest, which must not
// wrap around to a small block) is refused with null, and the memory stays usable.
class ParserMemoryHugeBlockTest : public testing::TestWithParam<std::size_t> {};

TEST_P(ParserMemoryHugeBlockTest, IsRefusedOutsideAParse) {
    ParserMemory memory;
    const GumboOptions options = memory.Options();
    EXPECT_EQ(options.allocator(options.userdata, GetParam()), nullptr);
    void* pSmall = options.allocator(options.userdata, 24);
    ASSERT_NE(pSmall, nullptr);
    options.deallocator(options.userdata, pSmall);
    memory.FreeAll();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ParserMemoryHugeBlockTest,
                         testing::Values(SIZE_MAX, SIZE_MAX - 1, SIZE_MAX - 15, SIZE_MAX - 31));

#ifndef NAVMARK_TEST_SANITIZED
// In a child process whose address space ends a little above what it holds, a page far larger
// than that room ends its parse with std::bad_alloc (exit status 3) instead of a crash.
TEST(ParserMemoryLimit, RunningOutOfMemoryEndsTheParseWithBadAlloc) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string strHtml = Repeated("<span class=c>text</span>", 1000000); // 25 MB
        std::uint64_t nPages = 0;
        std::ifstream("/proc/self/statm") >> nPages;
        const std::uint64_t nBytes =
            nPages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + (64ULL << 20);
        const rlimit limit{nBytes, nBytes};
        if (nPages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) {
            ::_exit(2);
        }
        try {
            const NavmarkBrowser::ParsedHtml html(std::move(strHtml));
            ::_exit(1); // the whole tree fit: the room was too large to show anything
        } catch (const std::bad_alloc&) {
            ::_exit(3);
        }
    }
    int nStatus = 0;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus)) << "the child ended by signal " << WTERMSIG(nStatus);
    EXPECT_EQ(WEXITSTATUS(nStatus), 3);
}
#endif

// A limit on what the parser holds ends a parse that would pass it with its own error, and the
// memory holds nothing afterwards; within the limit the tree is the one built without it.
TEST(ParserMemoryLimit, APassedLimitEndsTheParseWithItsOwnError) {
    const std::string strHtml = Repeated("<span class=c>text</span>", 20000); // 500 kB
    EXPECT_THROW(NavmarkBrowser::ParsedHtml(strHtml, 256 * 1024),
                 NavmarkBrowser::ParseMemoryLimitReached);

    ParserMemory memory;
    memory.SetLimit(256 * 1024);
    EXPECT_EQ(memory.Parse(memory.Options(), strHtml.data(), strHtml.size()), nullptr);
    EXPECT_TRUE(memory.LimitReached());
    EXPECT_EQ(memory.BytesHeld(), 0u);

    const NavmarkBrowser::ParsedHtml unlimited(strHtml);
    const NavmarkBrowser::ParsedHtml limited(strHtml, 256 * 1024 * 1024);
    EXPECT_EQ(Dump(limited.Document()), Dump(unlimited.Document()));
}

} // namespace
