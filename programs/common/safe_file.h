// Files written so that none is ever half written: the bytes go to a temporary file beside the
// target, which is renamed into place once complete; an interrupt removes the temporary file.
#pragma once

#include "programs/common/interrupt_cleanup.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace NavmarkCli {

// A file cannot be written; the message is one line.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder would take a copy over one of the files the page was loaded from.
class OverwriteError : public WriteError {
public:
    using WriteError::WriteError;
};

// Writes the bytes to a new temporary file in pathTarget's folder, registered with cleanup, and
// returns its path. Its mode is that of the file at pathTarget, which it is to replace (the
// permission bits), or 0644 when there is none. Throws WriteError (the file removed again).
std::filesystem::path WriteTemporaryBeside(InterruptCleanup& cleanup,
                                           const std::filesystem::path& pathTarget,
                                           std::string_view strBytes);

// Writes the bytes to pathTarget through a temporary file. Throws WriteError; then the
// target is as it was.
void WriteFileSafely(const std::filesystem::path& pathTarget, std::string_view strBytes);

} // namespace NavmarkCli
