// Keeps the browser from outliving a command that is interrupted: the handlers installed here
// kill every running browser at SIGINT, SIGTERM or SIGHUP and note the signal, so that the
// command fails its browser calls at once, cleans up and ends (see TerminationSignal()).
#pragma once

#include <sys/types.h>

namespace NavmarkChromium {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP. A signal while no browser runs, or a
// second signal, ends the process at once, as if no handler were installed.
void InstallTerminationHandlers();

// The signal that one of those handlers caught, or 0 when none has.
int TerminationSignal() noexcept;

// The registry of running browsers that the handlers kill: each entry is the id of a browser
// process that leads its own process group. Register returns false when the registry is full
// (the browser then still dies with its parent, but not at once at the signal).
bool RegisterBrowserProcess(pid_t nProcessGroup) noexcept;
void UnregisterBrowserProcess(pid_t nProcessGroup) noexcept;

} // namespace NavmarkChromium
