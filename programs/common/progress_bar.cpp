/*
 * Redraws one terminal line in place as steps arrive, and clears it at the end. Step filters by
 * time and passes few steps on to Draw; Finish, which the destructor also calls, erases only what
 * Draw has marked as drawn.
 */
#include "programs/common/progress_bar.h"

#include <algorithm>
#include <string>

namespace NavmarkCli {

namespace {

constexpr int kWidth = 30;

} // namespace

ProgressBar::ProgressBar(std::ostream& out, bool bTerminal, Clock fnNow)
    : m_out(out), m_bTerminal(bTerminal), m_fnNow(std::move(fnNow)), m_timeStart(m_fnNow()) {}

ProgressBar::~ProgressBar() {
    Finish();
}

void ProgressBar::Step(int nCurrent, int nMax) {
    if (!m_bTerminal) {
        return;
    }
    const auto timeNow = m_fnNow();
    // Steps at 100, 310, 350 and 420 ms draw at 310 and 420 only.
    if (timeNow - m_timeStart < kDelay || (m_bDrawn && timeNow - m_timeDrawn < kInterval)) {
        return;
    }
    m_timeDrawn = timeNow;
    Draw(nCurrent, nMax);
}

void ProgressBar::Draw(int nCurrent, int nMax) {
    std::string strLine = "\rscanning ";
    if (nMax > 0) {
        // The clamp keeps both repeat counts below from going negative when nCurrent exceeds nMax.
        // 5 of 20 gives 0.25: 7 of 30 cells and 25 %.
        const double dFraction = std::clamp(static_cast<double>(nCurrent) / nMax, 0.0, 1.0);
        const auto nFilled = static_cast<int>(dFraction * kWidth);
        strLine += "[" + std::string(static_cast<std::size_t>(nFilled), '#') +
                   std::string(static_cast<std::size_t>(kWidth - nFilled), '.') + "] " +
                   std::to_string(static_cast<int>(dFraction * 100)) + " % ";
    }
    strLine += "(" + std::to_string(nCurrent) + " of " + std::to_string(nMax) + " steps)";
    m_out << strLine << "\x1B[K" << std::flush;
    m_bDrawn = true;
}

void ProgressBar::Finish() {
    if (m_bDrawn) {
        m_out << "\r\x1B[K" << std::flush;
        m_bDrawn = false;
    }
}

} // namespace NavmarkCli
