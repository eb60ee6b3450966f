#include "browser/chromium/termination_signals.h"

#include <array>
#include <atomic>
#include <csignal>

namespace NavmarkChromium {

namespace {

constexpr std::array kHandledSignals{SIGINT, SIGTERM, SIGHUP};

// Fixed storage, so that the handler reads it without allocating or locking.
std::array<std::atomic<pid_t>, 64> g_arrayBrowsers{};
std::atomic<int> g_nSignal{0};

static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

extern "C" void OnTerminationSignal(int nSignal) {
    int nNone = 0;
    if (!g_nSignal.compare_exchange_strong(nNone, nSignal)) {
        std::signal(nSignal, SIG_DFL);
        std::raise(nSignal);
        return;
    }
    int nKilled = 0;
    for (auto& entry : g_arrayBrowsers) {
        const pid_t nGroup = entry.load();
        if (nGroup > 0 && ::kill(-nGroup, SIGKILL) == 0) {
            ++nKilled;
        }
    }
    if (nKilled == 0) {
        // No browser to stop, so nothing waits on one that would notice: end as usual.
        std::signal(nSignal, SIG_DFL);
        std::raise(nSignal);
    }
}

} // namespace

void InstallTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait on the browser returns at once and sees the signal.
    action.sa_flags = 0;
    for (const int nSignal : kHandledSignals) {
        sigaction(nSignal, &action, nullptr);
    }
}

int TerminationSignal() noexcept {
    return g_nSignal.load();
}

bool RegisterBrowserProcess(pid_t nProcessGroup) noexcept {
    for (auto& entry : g_arrayBrowsers) {
        pid_t nFree = 0;
        if (entry.compare_exchange_strong(nFree, nProcessGroup)) {
            return true;
        }
    }
    return false;
}

void UnregisterBrowserProcess(pid_t nProcessGroup) noexcept {
    for (auto& entry : g_arrayBrowsers) {
        pid_t nExpected = nProcessGroup;
        if (entry.compare_exchange_strong(nExpected, 0)) {
            return;
        }
    }
}

} // namespace NavmarkChromium
