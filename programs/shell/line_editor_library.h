// The line editor (libedit's readline interface), loaded the first time a session reads from a
// terminal. A session fed by a pipe or a file, and every other start, then does not load and
// relocate the editor and the three libraries it needs.
#pragma once

#include <cstdio>
#include <editline/readline.h>

namespace NavmarkShell {

// The line editor's functions and the two settings that the terminal reader changes.
struct LineEditorFunctions {
    decltype(&::readline) pfnReadLine;
    decltype(&::add_history) pfnAddHistory;
    decltype(&::using_history) pfnUsingHistory;
    decltype(&::clear_history) pfnClearHistory;
    decltype(&::rl_getc_function) ppfnGetCharacter; // where the editor reads its keys through
    decltype(&::rl_catch_signals) pnCatchSignals;   // whether the editor catches signals
};

// The line editor this build was compiled against, loaded at the first call (thread-safe) and
// kept until the process ends; null when the library or one of its symbols cannot be found.
const LineEditorFunctions* LineEditor();

// The file name the line editor is loaded by, for a message that it cannot be.
const char* LineEditorLibraryName();

} // namespace NavmarkShell
