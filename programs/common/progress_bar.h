// A progress bar on a terminal, drawn from the scan's progress events once a scan has run
// long enough to be worth one.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>

namespace NavmarkCli {

class ProgressBar {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Draws on out only when bTerminal; starts drawing once the scan has run for the delay
    // and redraws at most every interval.
    ProgressBar(std::ostream& out, bool bTerminal, Clock fnNow = &std::chrono::steady_clock::now);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    // Clears the bar if one was drawn.
    ~ProgressBar();

    void Step(int nCurrent, int nMax);
    // Clears the bar from the terminal line, if one was drawn.
    void Finish();

    static constexpr std::chrono::milliseconds kDelay{300};
    static constexpr std::chrono::milliseconds kInterval{100};

private:
    void Draw(int nCurrent, int nMax);

    std::ostream& m_out;
    bool m_bTerminal;
    Clock m_fnNow;
    std::chrono::steady_clock::time_point m_timeStart;
    std::chrono::steady_clock::time_point m_timeDrawn;
    bool m_bDrawn = false;
};

} // namespace NavmarkCli
