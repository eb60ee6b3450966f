// The navmark-shell program: options, the session's loop, exit status.
#pragma once

#include <istream>
#include <ostream>

namespace NavmarkShell {

// Runs the program over the commands of in (standard input: bInTerminal says whether it is a
// terminal, for line editing). Exit status as navmark-scan's: 0 once the input has ended or
// quit was given, 1 when the browser cannot start or the output cannot be written, 2 for a
// command line that cannot be used.
int RunNavmarkShell(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                    std::ostream& err, bool bInTerminal, bool bErrTerminal);

} // namespace NavmarkShell
