// What the loader is doing, on a terminal, while it loads a page that takes long enough to be
// worth showing: one line that a ticker redraws with the time spent, since one step of the
// load (parsing a large file) can take many seconds.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

namespace NavmarkCli {

class LoadingProgress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Draws on out only when bTerminal, once the load has run for the delay.
    LoadingProgress(std::ostream& out, bool bTerminal,
                    Clock fnNow = &std::chrono::steady_clock::now);
    LoadingProgress(const LoadingProgress&) = delete;
    LoadingProgress& operator=(const LoadingProgress&) = delete;
    // Finishes.
    ~LoadingProgress();

    // What the loader does now ("page.html: parsing 2.5 MB").
    void Phase(std::string strWhat);
    // Writes a whole line (a warning) on out, clearing the progress line first.
    void Print(std::string_view strLine);
    // Stops the ticker and clears the line, if one was drawn.
    void Finish();

    static constexpr std::chrono::milliseconds kDelay{300};
    static constexpr std::chrono::milliseconds kInterval{200};

private:
    void Tick(std::stop_token stop);
    void ClearLocked();

    std::ostream& m_out;
    Clock m_fnNow;
    std::chrono::steady_clock::time_point m_timeStart;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::string m_strWhat;
    bool m_bDrawn = false;
    std::jthread m_ticker; // last: it starts when everything above is set
};

} // namespace NavmarkCli
