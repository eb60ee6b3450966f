// The navmark-scan program: options, loading, scan, output, exit status.
#pragma once

#include <ostream>

namespace NavmarkCli {

// 3: the scan ran and its output was written, but a document was not loaded or parsed whole.
enum ExitStatus : int {
    kExitOk = 0,
    kExitInputError = 1,
    kExitUsageError = 2,
    kExitIncomplete = 3
};

// Runs the program. Output goes to out only once everything has succeeded; every error is one
// line on err. bErrTerminal: err is a terminal, so that a long scan shows a progress bar.
int RunNavmarkScan(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   bool bErrTerminal);

} // namespace NavmarkCli
