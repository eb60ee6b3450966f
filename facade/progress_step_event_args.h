// The argument of the progress-step event: the engine's progress counter after the step and
// the item total the scan was given. Shared by all handlers of one raise, like every event's
// argument object.
#pragma once

#include "facade/event_args.h"

#include <cstdint>

namespace NavmarkIEHelper {

class ProgressStepEventArgs : public EventArgs {
public:
    ProgressStepEventArgs(int nValue, int nValueMax) noexcept
        : m_nValue(nValue), m_nValueMax(nValueMax) {}

    int Value() const noexcept { return m_nValue; }
    void SetValue(int nValue) noexcept { m_nValue = nValue; }
    int ValueMax() const noexcept { return m_nValueMax; }
    void SetValueMax(int nValueMax) noexcept { m_nValueMax = nValueMax; }

private:
    std::int32_t m_nValue;
    std::int32_t m_nValueMax;
};

} // namespace NavmarkIEHelper
