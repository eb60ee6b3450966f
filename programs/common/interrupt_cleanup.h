// Temporary files that an interrupt (SIGINT, SIGTERM, SIGHUP) removes before the process
// ends, so that Ctrl-C during --write leaves none behind.
#pragma once

#include <csignal>
#include <filesystem>
#include <string>

namespace NavmarkCli {

// While one lives, the three signals remove every registered temporary file, then end the
// process as the signal would have. Not for use on several threads at once.
class InterruptCleanup {
public:
    InterruptCleanup();
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;
    ~InterruptCleanup(); // the previous handlers again

    // mkstemp on strTemplate, the new file registered at once (no signal comes between).
    int MakeTemporary(std::string& strTemplate);
    // Renames a registered file into place and forgets it; rename's result.
    int MoveIntoPlace(const std::filesystem::path& pathTemporary,
                      const std::filesystem::path& pathTarget);
    // Removes a registered file and forgets it.
    void Discard(const std::filesystem::path& pathTemporary);

private:
    struct sigaction m_previous[3];
};

} // namespace NavmarkCli
