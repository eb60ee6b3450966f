// The item list's own storage: records stay where they were made while the list grows through
// many memory blocks, and emptying it starts over cleanly in the memory it keeps (the sanitizer
// build checks that every block is freed and nothing is touched after it).
#include "engine/link_info_list.h"

#include <gtest/gtest.h>
#include <memory_resource>
#include <string>
#include <vector>

using NavmarkEngine::LinkInfoList;

namespace {

WideString TextOf(int n) {
    // Long enough that every text has a heap block of its own.
    const std::string strText = "item number " + std::to_string(n);
    return WideString(strText.begin(), strText.end());
}

void Fill(LinkInfoList& list, int nCount, std::vector<const LinkInfo*>& vecRecords) {
    vecRecords.clear();
    for (int n = 0; n < nCount; ++n) {
        vecRecords.push_back(&list.Append(LinkKindEnum::Link, TextOf(n), n % 3, n, n % 7));
        ASSERT_EQ(list.Last(), vecRecords.back());
    }
}

TEST(LinkInfoList, RecordsStayPutWhileTheListGrowsAndClearStartsOver) {
    constexpr int nCount = 20000; // far more than one memory block holds
    LinkInfoList list;
    std::vector<const LinkInfo*> vecRecords;
    for (int nRound = 0; nRound < 2; ++nRound) {
        Fill(list, nCount, vecRecords);
        ASSERT_EQ(list.Size(), static_cast<std::size_t>(nCount));
        int n = 0;
        for (const LinkInfo* pInfo : list) {
            ASSERT_EQ(pInfo, vecRecords[static_cast<std::size_t>(n)]) << n;
            EXPECT_EQ(pInfo->m_strText, TextOf(n));
            EXPECT_EQ(pInfo->m_nDocIndex, n % 3);
            EXPECT_EQ(pInfo->m_nMainIndex, n);
            EXPECT_EQ(pInfo->m_nSubIndex, n % 7);
            ++n;
        }
        list.Clear();
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(list.begin(), list.end());
    }
    Fill(list, 3, vecRecords); // the destructor frees what is left
}

// Texts of every size, alone and joined to a prefix, are copied into the list's memory whole and
// NUL-terminated, between records that stay where they were made: empty ones, short ones, ones
// at the sizes where the copy changes its moves, ones that fill most of a memory block and ones
// larger than any block.
struct JoinedCase {
    const char* pszName;
    std::size_t nPrefix;
    std::size_t nText;
};

class LinkInfoListTexts : public ::testing::TestWithParam<JoinedCase> {};

TEST_P(LinkInfoListTexts, AreCopiedWholeAndTerminated) {
    const JoinedCase& param = GetParam();
    // Every character differs from its neighbours, so a piece copied to the wrong place shows.
    WideString wstrPrefix(param.nPrefix, u'p');
    for (std::size_t i = 0; i < wstrPrefix.size(); ++i) {
        wstrPrefix[i] = static_cast<OLECHAR>(u'A' + i % 26);
    }
    WideString wstrText(param.nText, u'x');
    for (std::size_t i = 0; i < wstrText.size(); ++i) {
        wstrText[i] = static_cast<OLECHAR>(u'a' + i % 26);
    }
    if (!wstrText.empty()) {
        wstrText[wstrText.size() / 2] = u'\0'; // embedded NULs stay part of the text
    }
    LinkInfoList list;
    std::vector<const LinkInfo*> vecRecords;
    std::vector<WideString> vecExpected;
    for (int n = 0; n < 40; ++n) {
        const WideString wstrSmall = TextOf(n);
        vecRecords.push_back(&list.Append(LinkKindEnum::Link, wstrSmall, 0, n, 0));
        vecExpected.push_back(wstrSmall);
        vecRecords.push_back(
            &list.AppendJoined(LinkKindEnum::CheckBox, wstrPrefix, wstrText, 1, n, 2));
        vecExpected.push_back(wstrPrefix + wstrText);
    }
    ASSERT_EQ(list.Size(), vecRecords.size());
    std::size_t i = 0;
    for (const LinkInfo* pInfo : list) {
        ASSERT_EQ(pInfo, vecRecords[i]);
        EXPECT_EQ(WideStringView(pInfo->m_strText), vecExpected[i]) << i;
        EXPECT_EQ(pInfo->m_strText.c_str()[pInfo->m_strText.size()], u'\0') << i;
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LinkInfoListTexts,
    ::testing::Values(JoinedCase{"Empty", 0, 0}, JoinedCase{"PrefixOnly", 3, 0},
                      JoinedCase{"Short", 3, 5}, JoinedCase{"Eight", 0, 8},
                      JoinedCase{"Fifteen", 0, 15}, JoinedCase{"Sixteen", 0, 16},
                      JoinedCase{"Seventeen", 0, 17}, JoinedCase{"ThirtyTwo", 0, 32},
                      JoinedCase{"ThirtyThree", 0, 33}, JoinedCase{"PrefixAndSixteen", 7, 16},
                      JoinedCase{"PrefixAndThirty", 16, 30}, JoinedCase{"MostOfABlock", 3, 3000},
                      JoinedCase{"LargerThanABlock", 7, 20000}),
    [](const ::testing::TestParamInfo<JoinedCase>& caseInfo) { return caseInfo.param.pszName; });

// Emptying the list keeps its memory for the next filling: fillings of other sizes after it, with
// texts that fit the kept blocks, texts that do not and texts larger than any block, each get
// their own records whole, in order, where they were made, and the lookup by position finds each
// of them, never one of a filling before.
struct Filling {
    int nCount;
    std::size_t nTextLength;
};

struct RefillCase {
    const char* pszName;
    std::vector<Filling> vecFillings;
};

class LinkInfoListRefills : public ::testing::TestWithParam<RefillCase> {};

WideString SizedTextOf(int n, std::size_t nLength) {
    WideString wstrText = TextOf(n);
    wstrText.resize(nLength, u'.');
    return wstrText;
}

TEST_P(LinkInfoListRefills, KeepEveryRecordOfTheNewFilling) {
    LinkInfoList list;
    for (std::size_t nRound = 0; nRound < GetParam().vecFillings.size(); ++nRound) {
        const Filling& filling = GetParam().vecFillings[nRound];
        list.Clear();
        std::vector<const LinkInfo*> vecRecords;
        for (int n = 0; n < filling.nCount; ++n) {
            vecRecords.push_back(
                &list.Append(LinkKindEnum::Link, SizedTextOf(n, filling.nTextLength), 0, n, 0));
        }
        ASSERT_EQ(list.Size(), vecRecords.size()) << nRound;
        std::size_t i = 0;
        for (const LinkInfo* pInfo : list) {
            ASSERT_EQ(pInfo, vecRecords[i]) << nRound << " " << i;
            EXPECT_EQ(pInfo->m_nMainIndex, static_cast<int>(i));
            EXPECT_EQ(WideStringView(pInfo->m_strText),
                      SizedTextOf(static_cast<int>(i), filling.nTextLength))
                << nRound << " " << i;
            EXPECT_EQ(pInfo->m_strText.c_str()[pInfo->m_strText.size()], u'\0');
            ++i;
        }
        for (i = 0; i < vecRecords.size(); ++i) {
            ASSERT_EQ(list.At(i), vecRecords[i]) << nRound << " " << i;
        }
        EXPECT_EQ(list.At(vecRecords.size()), nullptr);
        EXPECT_EQ(list.At(static_cast<std::size_t>(-1)), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fillings, LinkInfoListRefills,
    ::testing::Values(RefillCase{"SmallThenLarge", {{10, 5}, {5000, 40}}},
                      RefillCase{"LargeThenSmallThenLarge", {{5000, 40}, {3, 5}, {6000, 40}}},
                      RefillCase{"TextsOutgrowingTheKeptBlocks",
                                 {{200, 10}, {50, 600}, {20, 1900}, {300, 10}}},
                      RefillCase{"BlocksOfTheirOwnBetween",
                                 {{100, 20}, {5, 20000}, {100, 20}, {0, 0}, {7, 3000}}},
                      RefillCase{"AtTheEdgesOfTheLookupRuns",
                                 {{31, 5}, {32, 5}, {33, 5}, {64, 5}, {65, 5}, {1, 5}, {97, 5}}},
                      RefillCase{"AtTheEdgesOfTheRecordChunks",
                                 {{127, 5},
                                  {128, 5},
                                  {129, 5},
                                  {256, 5},
                                  {257, 5},
                                  {1, 5},
                                  {383, 5},
                                  {0, 0},
                                  {385, 5}}}),
    [](const ::testing::TestParamInfo<RefillCase>& caseInfo) { return caseInfo.param.pszName; });

// Sets the process's default memory resource for one scope.
class DefaultResourceScope {
public:
    explicit DefaultResourceScope(std::pmr::memory_resource* pResource)
        : m_pPrevious(std::pmr::set_default_resource(pResource)) {}
    ~DefaultResourceScope() { std::pmr::set_default_resource(m_pPrevious); }
    DefaultResourceScope(const DefaultResourceScope&) = delete;
    DefaultResourceScope& operator=(const DefaultResourceScope&) = delete;

private:
    std::pmr::memory_resource* m_pPrevious;
};

TEST(LinkInfoList, DoesNotDependOnTheProcessDefaultMemoryResource) {
    const DefaultResourceScope scope(std::pmr::null_memory_resource());
    LinkInfoList list;
    std::vector<const LinkInfo*> vecRecords;
    Fill(list, 100, vecRecords);
    EXPECT_EQ(list.Size(), 100u);
}

} // namespace
