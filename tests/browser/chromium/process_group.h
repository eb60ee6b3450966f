// What the suites see of the processes a browser leaves: its group's living members and a
// process's children by name.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace NavmarkChromiumTest {

// The processes of the group that are still alive (zombies count as ended).
int LivingMembers(pid_t nGroup);

// True when no process of the group is alive within the time. Processes that were sent
// SIGKILL take a moment to end.
bool GroupEndsWithin(pid_t nGroup, std::chrono::milliseconds timeout);

// The living processes of the group that have strArgument among their arguments (for a
// browser's renderers: "--type=renderer").
std::vector<pid_t> MembersWithArgument(pid_t nGroup, const std::string& strArgument);

// The processes whose parent is nParent and whose command name is strName.
std::vector<pid_t> ChildrenNamed(pid_t nParent, const std::string& strName);

} // namespace NavmarkChromiumTest
