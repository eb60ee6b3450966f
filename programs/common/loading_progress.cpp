/*
 * A ticker thread redraws one line while the caller's thread changes its text or prints warnings.
 * One mutex guards the text, the drawn flag and the writes to the stream.
 */
#include "programs/common/loading_progress.h"

namespace NavmarkCli {

LoadingProgress::LoadingProgress(std::ostream& out, bool bTerminal, Clock fnNow)
    : m_out(out), m_fnNow(std::move(fnNow)), m_timeStart(m_fnNow()) {
    if (bTerminal) {
        m_ticker = std::jthread([this](std::stop_token stop) { Tick(stop); });
    }
}

LoadingProgress::~LoadingProgress() {
    Finish();
}

void LoadingProgress::Phase(std::string strWhat) {
    const std::lock_guard lock(m_mutex);
    m_strWhat = std::move(strWhat);
}

void LoadingProgress::Print(std::string_view strLine) {
    const std::lock_guard lock(m_mutex);
    ClearLocked();
    m_out << strLine << "\n" << std::flush;
}

void LoadingProgress::Finish() {
    if (m_ticker.joinable()) {
        // Joined before the mutex is taken: the ticker needs it to return from its wait, so
        // joining while holding it would deadlock.
        m_ticker.request_stop();
        m_ticker.join();
    }
    const std::lock_guard lock(m_mutex);
    ClearLocked();
}

void LoadingProgress::ClearLocked() {
    if (m_bDrawn) {
        m_out << "\r\x1B[K" << std::flush;
        m_bDrawn = false;
    }
}

void LoadingProgress::Tick(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    while (!stop.stop_requested()) {
        // The predicate is always false, so only the interval or a stop request ends the wait. The
        // mutex is free meanwhile, which lets Phase and Print in.
        m_wake.wait_for(lock, stop, kInterval, [] { return false; });
        if (stop.stop_requested()) {
            break;
        }
        const auto elapsed = m_fnNow() - m_timeStart;
        if (elapsed < kDelay || m_strWhat.empty()) {
            continue;
        }
        const auto nSeconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
        // The erase at the end removes what a longer earlier text left behind.
        m_out << "\rloading " << m_strWhat << " (" << nSeconds << " s)\x1B[K" << std::flush;
        m_bDrawn = true;
    }
}

} // namespace NavmarkCli
