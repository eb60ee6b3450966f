// A global allocator for a test program that can be told to fail: counts the allocations
// made while armed, and throws std::bad_alloc (or returns null, for the nothrow forms) at the
// chosen one.
#pragma once

#include <cstdint>
#include <optional>

namespace NavmarkTestSupport {

// Counts the allocations from now on; with optFailAt, the allocation of that number (from 1)
// fails, and every one after it succeeds again, or with bFromThenOn fails too (as when the
// address space is used up).
void ArmAllocator(std::optional<std::uint64_t> optFailAt, bool bFromThenOn = false);
// Stops counting and returns the allocations counted since ArmAllocator.
std::uint64_t DisarmAllocator();
// Whether the chosen allocation failed since ArmAllocator.
bool AllocationFailed();

} // namespace NavmarkTestSupport
