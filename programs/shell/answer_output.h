// The session's answers as text for a person, or as one JSON line for a program.
#pragma once

#include "programs/shell/session.h"

#include <string>

namespace NavmarkShell {

// The message, the list (as navmark-scan prints it) or the items chosen, and the changes.
// nScreenRows: the rows of the terminal shown on (0: none); a list of more items than fit
// is cut to a screenful, followed by the list command that shows the rest.
std::string FormatAnswerText(const Answer& answer, int nScreenRows = 0);
// {"ok": true, "message": ..., "items": [...], "changes": [...]} or
// {"ok": false, "error": {"code": ..., "message": ...}}, on one line.
std::string FormatAnswerJson(const Answer& answer);

} // namespace NavmarkShell
