// Runs an action on every way out of a scope, exceptions included: the scans' guards that mark
// them running and let go of what they held.
#pragma once

#include <utility>

namespace NavmarkEngine {

template <class Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) noexcept : m_action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { m_action(); }

private:
    Action m_action;
};

} // namespace NavmarkEngine
