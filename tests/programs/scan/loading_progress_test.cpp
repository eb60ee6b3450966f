// The loading line: drawn only on a terminal and only once the load has run a while, redrawn by
// its ticker with the time spent while one step of the load goes on, cleared for warnings and
// at the end.
#include "programs/common/loading_progress.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <thread>

namespace {

using NavmarkCli::LoadingProgress;
using namespace std::chrono_literals;

// Output that the ticker thread writes while the test reads it.
class SharedText : public std::streambuf {
public:
    std::string Text() {
        const std::lock_guard lock(m_mutex);
        return m_strText;
    }

protected:
    int_type overflow(int_type ch) override {
        if (ch != traits_type::eof()) {
            const std::lock_guard lock(m_mutex);
            m_strText += traits_type::to_char_type(ch);
        }
        return ch;
    }
    std::streamsize xsputn(const char* pch, std::streamsize nCount) override {
        const std::lock_guard lock(m_mutex);
        m_strText.append(pch, static_cast<std::size_t>(nCount));
        return nCount;
    }

private:
    std::mutex m_mutex;
    std::string m_strText;
};

struct FakeClock {
    std::atomic<std::int64_t> nMilliseconds{0};
    LoadingProgress::Clock Function() {
        return [this] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(nMilliseconds));
        };
    }
};

struct QuietCase {
    const char* pszName;
    bool bTerminal;
    std::int64_t nElapsedMilliseconds;
};

class LoadingQuietTest : public testing::TestWithParam<QuietCase> {};

TEST_P(LoadingQuietTest, OnlyTheWarningIsWritten) {
    SharedText text;
    std::ostream out(&text);
    FakeClock clock;
    LoadingProgress loading(out, GetParam().bTerminal, clock.Function());
    clock.nMilliseconds = GetParam().nElapsedMilliseconds;
    loading.Phase("page.html: parsing 2.5 MB");
    std::this_thread::sleep_for(LoadingProgress::kInterval * 2);
    loading.Print("warning: one");
    loading.Finish();
    EXPECT_EQ(text.Text(), "warning: one\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingQuietTest,
                         testing::Values(QuietCase{"NonTerminal", false, 5000},
                                         QuietCase{"ShortLoad", true, 0}),
                         [](const testing::TestParamInfo<QuietCase>& testInfo) {
                             return std::string(testInfo.param.pszName);
                         });

TEST(LoadingProgressTest, LongStepIsShownWithItsTimeThenCleared) {
    SharedText text;
    std::ostream out(&text);
    FakeClock clock;
    LoadingProgress loading(out, true, clock.Function());
    loading.Phase("page.html: parsing 200.0 MB");
    clock.nMilliseconds = 16000;
    const std::string strLine = "\rloading page.html: parsing 200.0 MB (16 s)\x1B[K";
    // The ticker draws within a few intervals; the bound only keeps a broken ticker from
    // hanging the suite.
    for (int nWait = 0; nWait < 500 && text.Text().find(strLine) == std::string::npos; ++nWait) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_NE(text.Text().find(strLine), std::string::npos) << text.Text();
    loading.Print("navmark-scan: warning: w");
    EXPECT_TRUE(text.Text().ends_with("\x1B[K\r\x1B[Knavmark-scan: warning: w\n")) << text.Text();
    loading.Finish();
    const std::string strAll = text.Text();
    EXPECT_TRUE(strAll.ends_with("\n") || strAll.ends_with("\r\x1B[K")) << strAll;
    EXPECT_TRUE(strAll.starts_with(strLine)) << strAll;
}

} // namespace
