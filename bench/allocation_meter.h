// Counts the heap that operator new hands out in this program while a meter is running: the
// bytes in use and their peak, each allocation counted with its allocator overhead.
#pragma once

#include <cstddef>

namespace NavmarkBench {

class AllocationMeter {
public:
    // Starts counting from zero; only one meter runs at a time.
    AllocationMeter();
    ~AllocationMeter();
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    // Heap bytes allocated and not yet freed since the meter started (can go negative when
    // older blocks are freed), and the highest value that reached.
    long long InUse() const;
    long long Peak() const;
    // Allocations made since the meter started.
    long long Allocations() const;
};

// Bytes of the heap that malloc has handed out and not taken back, as the allocator reports.
std::size_t MallocInUse();

} // namespace NavmarkBench
