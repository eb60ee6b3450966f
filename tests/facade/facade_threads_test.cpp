// Facades on several threads: construction at once, scans at once, the bridge's fetch while
// the list grows, and event operations from another thread during a raise. Run under
// ThreadSanitizer as well (the tsan preset), which reports any access the locks miss.
#include "facade_test_support.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace FacadeTest {
namespace {

using FacadeList = std::vector<std::unique_ptr<NavmarkManagedCpp>>;

// A latch over a mutex and a condition variable. Under Wine the standard latch and barrier,
// which wait on an atomic and have no futex to use in the mingw-w64 build of the library, now and
// then left these tests hanging until their timeout; this one depends on no atomic wait.
class Latch {
public:
    explicit Latch(std::ptrdiff_t nCount) : m_nCount(nCount) {}

    void count_down() {
        const std::scoped_lock lock(m_mutex);
        if (--m_nCount == 0) {
            m_cvZero.notify_all();
        }
    }
    void wait() {
        std::unique_lock lock(m_mutex);
        m_cvZero.wait(lock, [this] { return m_nCount <= 0; });
    }
    void arrive_and_wait() {
        count_down();
        wait();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cvZero;
    std::ptrdiff_t m_nCount;
};

TEST(FacadeThreads, FacadesConstructedAtOnceTakeConsecutivePairsAtTheirPositions) {
    constexpr int nThreads = 8;
    constexpr int nPerThread = 40;
    constexpr int nValues = 2 * nThreads * nPerThread;
    const std::int32_t nStart = FacadeTestAccess::CallbacksCounter();
    std::array<FacadeList, nThreads> arrayByThread;
    {
        Latch start(nThreads);
        std::vector<std::jthread> vecThreads;
        for (FacadeList& facades : arrayByThread) {
            vecThreads.emplace_back([&start, &facades] {
                start.arrive_and_wait();
                for (int i = 0; i < nPerThread; ++i) {
                    facades.push_back(std::make_unique<NavmarkManagedCpp>());
                }
            });
        }
    }
    EXPECT_EQ(FacadeTestAccess::CallbacksCounter(), nStart + nValues);
    EXPECT_EQ(FacadeTestAccess::CallbackObjectCount(), nStart + nValues);

    std::vector<const NavmarkManagedCpp*> vecAt(nValues, nullptr);
    for (const FacadeList& facades : arrayByThread) {
        for (const auto& pFacade : facades) {
            const int nFirst = FacadeTestAccess::AddItemUserData(*pFacade) - nStart;
            ASSERT_EQ(FacadeTestAccess::ProgressStepUserData(*pFacade) - nStart, nFirst + 1);
            ASSERT_EQ(nFirst % 2, 0);
            ASSERT_TRUE(nFirst >= 0 && nFirst + 1 < nValues);
            ASSERT_EQ(vecAt[static_cast<std::size_t>(nFirst)], nullptr) << "value taken twice";
            vecAt[static_cast<std::size_t>(nFirst)] = pFacade.get();
            vecAt[static_cast<std::size_t>(nFirst) + 1] = pFacade.get();
        }
    }

    // Every value leads to the facade that took it.
    std::vector<Received> vecLog;
    Subscriber subscriber("s", vecLog);
    for (const FacadeList& facades : arrayByThread) {
        for (const auto& pFacade : facades) {
            pFacade->add_AddItemEvent(subscriber.ItemHandler());
        }
    }
    for (int i = 0; i < nValues; ++i) {
        NavmarkManagedCpp::ItemAddedCallbackMethod(i, nStart + i);
    }
    ASSERT_EQ(vecLog.size(), vecAt.size());
    for (std::size_t i = 0; i < vecAt.size(); ++i) {
        EXPECT_EQ(vecLog[i].pSender, vecAt[i]) << "user data " << nStart + static_cast<int>(i);
    }

    // Destroyed at once, every entry is gone and the list keeps its count.
    {
        std::vector<std::jthread> vecThreads;
        for (FacadeList& facades : arrayByThread) {
            vecThreads.emplace_back([&facades] { facades.clear(); });
        }
    }
    EXPECT_EQ(FacadeTestAccess::CallbackObjectCount(), nStart + nValues);
    for (int i = 0; i < nValues; ++i) {
        EXPECT_THROW(NavmarkManagedCpp::ItemAddedCallbackMethod(0, nStart + i), std::out_of_range);
    }
}

// One facade with its own page, scanned on a thread of its own.
struct ScanRun {
    ScanRun(const std::string& strPrefix, int nLinks, int nMaxItems) : m_nMaxItems(nMaxItems) {
        for (int i = 0; i < nLinks; ++i) {
            const std::string strText = strPrefix + std::to_string(i);
            vecTexts.emplace_back(strText.begin(), strText.end());
            page.Top().AddLink(vecTexts.back(), OLESTR("h"));
        }
        facade.add_AddItemEvent(items.ItemHandler());
        facade.add_ProgressStepEvent(steps.StepHandler());
    }

    std::vector<Received> Expected() const {
        std::vector<Received> vec;
        for (int i = 0; i < static_cast<int>(vecTexts.size()); ++i) {
            vec.push_back({"items", &facade, i, 0});
            vec.push_back({"steps", &facade, i + 1, m_nMaxItems});
        }
        return vec;
    }

    int m_nMaxItems;
    std::vector<WideString> vecTexts;
    std::vector<WideString> vecSeenTexts;
    NavmarkBrowser::Page page;
    NavmarkManagedCpp facade;
    std::vector<Received> vecLog;
    Subscriber items{"items", vecLog};
    Subscriber steps{"steps", vecLog};
};

TEST(FacadeThreads, TwoFacadesScanningAtOnceEachSeeOnlyTheirOwnEvents) {
    ScanRun first("first ", 30, 30);
    ScanRun second("second ", 45, 90);
    // Both scans meet inside their first event, so they surely run at the same time.
    Latch meet(2);
    for (ScanRun* pRun : {&first, &second}) {
        pRun->items.onItem = [pRun, &meet](NavmarkManagedCpp& sender, AddItemEventArgs& args) {
            if (args.ItemIndex() == 0) {
                meet.arrive_and_wait();
            }
            pRun->vecSeenTexts.push_back(
                sender.GetLinkString(args.ItemIndex()).value_or(OLESTR("?")));
        };
    }
    {
        std::jthread one([&first] { Scan(first.facade, first.page, first.m_nMaxItems); });
        std::jthread two([&second] { Scan(second.facade, second.page, second.m_nMaxItems); });
    }
    for (ScanRun* pRun : {&first, &second}) {
        EXPECT_EQ(pRun->vecLog, pRun->Expected());
        EXPECT_EQ(pRun->vecSeenTexts, pRun->vecTexts);
        EXPECT_FALSE(FacadeTestAccess::EngineHoldsRegistrations(pRun->facade));
    }
}

TEST(FacadeThreads, BridgeFetchesWhileOtherThreadsConstructAndDestroyFacades) {
    ScanRun run("item ", 200, 200);
    Latch scanStarted(1);
    Latch constructionDone(1);
    run.items.onItem = [&](NavmarkManagedCpp&, AddItemEventArgs& args) {
        if (args.ItemIndex() == 0) {
            scanStarted.count_down();
        } else if (args.ItemIndex() == 150) {
            // The list lock is free during a raise, so the other thread can finish meanwhile.
            constructionDone.wait();
        }
    };
    std::jthread builder([&] {
        scanStarted.wait();
        for (int nRound = 0; nRound < 5; ++nRound) {
            FacadeList facades;
            for (int i = 0; i < 40; ++i) {
                facades.push_back(std::make_unique<NavmarkManagedCpp>());
            }
        }
        constructionDone.count_down();
    });
    Scan(run.facade, run.page, run.m_nMaxItems);
    EXPECT_EQ(run.vecLog, run.Expected());
}

// Subscribing or unsubscribing on another thread while a raise runs: the call waits until the
// raise has finished, and the change applies from the next raise on.
class EventOperationFromAnotherThread : public testing::TestWithParam<bool> {};

TEST_P(EventOperationFromAnotherThread, WaitsForTheRunningRaise) {
    const bool bSubscribe = GetParam();
    NavmarkManagedCpp facade;
    std::vector<Received> vecLog;
    Subscriber raiser("raiser", vecLog);
    Subscriber other("other", vecLog);
    std::atomic<bool> bEntered{false};
    std::atomic<bool> bReturned{false};
    bool bReturnedDuringRaise = false;
    std::jthread operation;
    raiser.onItem = [&](NavmarkManagedCpp&, AddItemEventArgs& args) {
        if (args.ItemIndex() != 0) {
            return;
        }
        operation = std::jthread([&] {
            bEntered = true;
            if (bSubscribe) {
                facade.add_AddItemEvent(other.ItemHandler());
            } else {
                facade.remove_AddItemEvent(other.ItemHandler());
            }
            bReturned = true;
        });
        while (!bEntered) {
            std::this_thread::yield();
        }
        // Gives an operation that failed to wait the time to return.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bReturnedDuringRaise = bReturned;
    };
    facade.add_AddItemEvent(raiser.ItemHandler());
    if (!bSubscribe) {
        facade.add_AddItemEvent(other.ItemHandler());
    }
    const int nUserData = FacadeTestAccess::AddItemUserData(facade);
    NavmarkManagedCpp::ItemAddedCallbackMethod(0, nUserData);
    operation.join();
    NavmarkManagedCpp::ItemAddedCallbackMethod(1, nUserData);

    EXPECT_FALSE(bReturnedDuringRaise);
    EXPECT_TRUE(bReturned);
    const std::vector<Received> vecExpected =
        bSubscribe ? std::vector<Received>{{"raiser", &facade, 0, 0},
                                           {"raiser", &facade, 1, 0},
                                           {"other", &facade, 1, 0}}
                   : std::vector<Received>{{"raiser", &facade, 0, 0},
                                           {"other", &facade, 0, 0},
                                           {"raiser", &facade, 1, 0}};
    EXPECT_EQ(vecLog, vecExpected);
}

INSTANTIATE_TEST_SUITE_P(FacadeThreads, EventOperationFromAnotherThread,
                         testing::Values(true, false), [](const auto& paramInfo) {
                             return paramInfo.param ? "Subscribe" : "Unsubscribe";
                         });

// The bridge's direct path against a destruction on another thread: each raise either reaches
// the live facade, whose handler may use it, or finds it destroyed and throws
// std::out_of_range; never a facade being freed.
TEST(FacadeThreads, DirectRaiseRacingDestructionReachesALiveFacadeOrThrows) {
    constexpr int nRounds = 200;
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        auto pFacade = std::make_unique<NavmarkManagedCpp>();
        std::atomic<int> nRaised{0};
        const auto onItem = [&nRaised](NavmarkManagedCpp& sender, AddItemEventArgs& args) {
            // Uses the facade while the other thread may be destroying it.
            EXPECT_EQ(sender.GetLinkInfoEx(args.ItemIndex()), nullptr);
            ++nRaised;
        };
        std::vector<Received> vecLog;
        Subscriber subscriber("s", vecLog);
        subscriber.onItem = onItem;
        pFacade->add_AddItemEvent(subscriber.ItemHandler());
        const int nUserData = FacadeTestAccess::AddItemUserData(*pFacade);

        std::jthread raiser([&] {
            for (;;) {
                try {
                    NavmarkManagedCpp::ItemAddedCallbackMethod(0, nUserData);
                } catch (const std::out_of_range&) {
                    return;
                }
            }
        });
        while (nRaised == 0) {
            std::this_thread::yield();
        }
        pFacade.reset();
        raiser.join();
        EXPECT_GT(nRaised.load(), 0);
    }
}

// A facade destroyed on one thread while its event is raised on another: the destruction
// waits until the raise has finished.
TEST(FacadeThreads, DestructionWaitsForARaiseOnAnotherThread) {
    auto pFacade = std::make_unique<NavmarkManagedCpp>();
    std::vector<Received> vecLog;
    Subscriber subscriber("s", vecLog);
    std::atomic<bool> bEntered{false};
    std::atomic<bool> bDestroyed{false};
    bool bDestroyedDuringRaise = true;
    subscriber.onItem = [&](NavmarkManagedCpp&, AddItemEventArgs&) {
        bEntered = true;
        // Gives a destruction that failed to wait the time to finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bDestroyedDuringRaise = bDestroyed;
    };
    pFacade->add_AddItemEvent(subscriber.ItemHandler());
    const int nUserData = FacadeTestAccess::AddItemUserData(*pFacade);
    std::jthread raiser([&] { NavmarkManagedCpp::ItemAddedCallbackMethod(0, nUserData); });
    while (!bEntered) {
        std::this_thread::yield();
    }
    pFacade.reset();
    bDestroyed = true;
    raiser.join();
    EXPECT_FALSE(bDestroyedDuringRaise);
    EXPECT_THROW(NavmarkManagedCpp::ItemAddedCallbackMethod(0, nUserData), std::out_of_range);
}

} // namespace
} // namespace FacadeTest
