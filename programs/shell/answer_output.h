// The session's answers as text for a person, or as one JSON line for a program.
#pragma once

#include "programs/shell/session.h"

#include <string>

namespace NavmarkShell {

// The message, the list (as navmark-scan prints it, each item's state after its text) or the
// items chosen, and the changes.
std::string FormatAnswerText(const Answer& answer);
// {"ok": true, "message": ..., "items": [...], "changes": [...]} or
// {"ok": false, "error": {"code": ..., "message": ...}}, on one line. Password boxes' values
// only with bShowPasswords.
std::string FormatAnswerJson(const Answer& answer, bool bShowPasswords = false);

} // namespace NavmarkShell
