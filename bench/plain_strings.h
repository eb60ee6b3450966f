// The benchmark program's own string services: they replace the platform's for the whole
// process (the program defines SysAllocString, SysAllocStringLen, SysFreeString and
// SysStringLen, which take precedence over the shared library's), with the same layout but
// a plain allocator and no account, as the system's string services are. The browser's
// strings then cost what allocating and copying them costs, in every floor and every scan.
#pragma once

#include <cstdint>

namespace NavmarkBench {

// Strings handed out and not yet freed, counted with a plain integer (the program runs on one
// thread).
std::int64_t LivePlainStrings();

// True when the replacement is in force, that is when the platform's services are not the ones
// called (a build that links the platform statically would call its own).
bool PlainStringsInForce();

} // namespace NavmarkBench
