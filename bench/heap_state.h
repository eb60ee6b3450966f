// What the heap does with memory that the process frees, set for the whole benchmark program
// so that no figure depends on what happened to be freed before it.
#pragma once

namespace NavmarkBench {

// From now on the heap keeps the memory the process frees for the allocations to come, as the
// heap of a host that has run for a while has it, instead of giving the top of the heap back to
// the system whenever glibc's moving thresholds say so. Called once, at the program's start;
// false if the heap refused the setting.
bool KeepFreedMemory();

// Gives every free page of the heap back to the system now, so that whatever is allocated next
// is touched for the first time: the state of a host whose heap has no room to spare.
void GiveFreeMemoryBack();

} // namespace NavmarkBench
