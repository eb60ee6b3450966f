// The item list's own storage: records stay where they were made while the list grows through
// many memory blocks, and emptying it starts over cleanly (the sanitizer build checks that every
// record's text is freed and nothing is touched after it).
#include "engine/link_info_list.h"

#include <gtest/gtest.h>

#include <memory_resource>
#include <string>
#include <vector>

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
