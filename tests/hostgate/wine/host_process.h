// Starts a test host program as a process of its own and collects the lines it reports.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace NavmarkGateHost {

struct HostReport {
    unsigned long nExitCode = 0;
    std::vector<std::string> vecLines;

    // The value of the first "key=value" line of that key, or "(none)".
    std::string Value(std::string_view strKey) const;
    // How many lines are exactly strLine, and the position of the first (npos when none).
    std::size_t Count(std::string_view strLine) const;
    std::size_t Position(std::string_view strLine) const;
    std::string Text() const;
};

// Runs strHostPath with strArguments in the staging folder and waits for it to end. Throws
// std::runtime_error when the process cannot be started.
HostReport RunHost(const std::string& strHostPath, const std::string& strArguments);

} // namespace NavmarkGateHost
