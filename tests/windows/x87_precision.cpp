// The x87 precision under which a Windows test program runs: NAVMARK_X87_PRECISION names it (24,
// 53 or 64 bits; unset, the host's default stays), set before the first test, as a host process
// may have set it before it calls the library. Before the tests it checks that the x87 unit
// does compute at that precision, and after each test that the precision still holds, so a
// pass means the test ran under it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <float.h>
#include <gtest/gtest.h>

namespace {

struct PrecisionSetting {
    const char* pszBits;
    unsigned int nControl;
};

const PrecisionSetting g_settings[] = {{"24", _PC_24}, {"53", _PC_53}, {"64", _PC_64}};

unsigned int CurrentPrecision() {
    unsigned int nControl = 0;
    _controlfp_s(&nControl, 0, 0);
    return nControl & _MCW_PC;
}

// 1/3 in the x87 unit (long double stays there whatever the build's floating-point unit),
// rounded to the precision in force.
long double X87Third() {
    volatile long double ldOne = 1.0L;
    volatile long double ldThree = 3.0L;
    return ldOne / ldThree;
}

// The precision that SetUp set (_PC_64 is 0), checked after every test.
bool g_bPrecisionSet = false;
unsigned int g_nPrecisionSet = 0;

class X87Precision : public testing::Environment {
public:
    void SetUp() override {
        const char* pszBits = std::getenv("NAVMARK_X87_PRECISION");
        if (pszBits == nullptr || *pszBits == '\0') {
            return;
        }
        const PrecisionSetting* pSetting = nullptr;
        for (const PrecisionSetting& setting : g_settings) {
            if (std::strcmp(setting.pszBits, pszBits) == 0) {
                pSetting = &setting;
            }
        }
        ASSERT_NE(pSetting, nullptr) << "NAVMARK_X87_PRECISION is 24, 53 or 64, not " << pszBits;
        unsigned int nControl = 0;
        ASSERT_EQ(_controlfp_s(&nControl, pSetting->nControl, _MCW_PC), 0);
        ASSERT_EQ(CurrentPrecision(), pSetting->nControl);
        const long double ldThird = X87Third();
        switch (pSetting->nControl) {
        case _PC_24:
            EXPECT_EQ(ldThird, static_cast<long double>(1.0f / 3.0f));
            break;
        case _PC_53:
            EXPECT_EQ(ldThird, static_cast<long double>(1.0 / 3.0));
            break;
        default:
            EXPECT_NE(ldThird, static_cast<long double>(1.0 / 3.0));
            break;
        }
        g_bPrecisionSet = true;
        g_nPrecisionSet = pSetting->nControl;
        std::printf("x87 precision set to %s bits\n", pszBits);
    }
};

class PrecisionCheck : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        if (g_bPrecisionSet) {
            EXPECT_EQ(CurrentPrecision(), g_nPrecisionSet) << "the x87 precision set changed";
        }
    }
};

// Registered while the program's static objects are made; GoogleTest owns both.
const bool g_bRegistered = [] {
    testing::AddGlobalTestEnvironment(new X87Precision);
    testing::UnitTest::GetInstance()->listeners().Append(new PrecisionCheck);
    return true;
}();

} // namespace
