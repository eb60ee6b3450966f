// The session's answers as text for a person, or as one JSON line for a program.
#pragma once

#include "programs/shell/session.h"

#include <string>
#include <string_view>

namespace NavmarkShell {

// The message, the list (as navmark-scan prints it, each item's state after its text) or the
// items chosen, and the changes. nScreenRows: the rows of the terminal shown on (0: none); a
// list of more items than fit is cut to a screenful, followed by the list command that shows
// the rest.
std::string FormatAnswerText(const Answer& answer, int nScreenRows = 0);
// {"ok": true, "message": ..., "items": [...], "changes": [...]} or
// {"ok": false, "error": {"code": ..., "message": ...}}, on one line. An answer with a page
// says whether its documents were all loaded whole ("complete"; the whole list also on each
// document, with the reason where one was not). Password boxes' values only with
// bShowPasswords.
std::string FormatAnswerJson(const Answer& answer, bool bShowPasswords = false);
// The answer given when the session ran out of memory, before it ends: text kept in the
// program, so that giving it allocates nothing.
std::string_view OutOfMemoryAnswerJson() noexcept;

} // namespace NavmarkShell
