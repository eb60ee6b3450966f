// Replaces the global operator new and delete of the benchmark program, plain and over-aligned
// forms: each goes to malloc and free and, while a meter runs, adds the block's real size (usable
// size plus the allocator's header) to the count.
#include "bench/allocation_meter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <stdlib.h>

namespace NavmarkBench {

namespace {

// Constant-initialized, so the counters are ready even when another file's static initializer
// calls operator new before main starts.
std::atomic<bool> g_bMetering{false};
std::atomic<long long> g_nInUse{0};
std::atomic<long long> g_nPeak{0};
std::atomic<long long> g_nAllocations{0};

// glibc keeps one size word in front of every block.
constexpr long long kBlockHeader = sizeof(std::size_t);

// Needs a live block, not null. On 64-bit glibc a 24-byte request typically has a usable size of
// 24 and so counts as 32.
long long BlockBytes(void* p) {
    return static_cast<long long>(malloc_usable_size(p)) + kBlockHeader;
}

// Common end of both Allocate forms: turns a null block into bad_alloc and counts a good one if a
// meter runs.
void* Counted(void* p) {
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    if (g_bMetering.load(std::memory_order_relaxed)) {
        // fetch_add returns the total before the addition, so the block's size is added once more
        // to get the new total.
        const long long nNow =
            g_nInUse.fetch_add(BlockBytes(p), std::memory_order_relaxed) + BlockBytes(p);
        long long nPeak = g_nPeak.load(std::memory_order_relaxed);
        // A failed exchange reloads nPeak, so the loop ends once this total is stored or another
        // thread has stored one at least as high.
        while (nNow > nPeak && !g_nPeak.compare_exchange_weak(nPeak, nNow)) {
        }
        g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    return p;
}

void* Allocate(std::size_t nBytes) {
    // malloc(0) may return null, which Counted would take for a failed allocation, so an empty
    // request asks for one byte.
    return Counted(std::malloc(nBytes == 0 ? 1 : nBytes));
}

// The over-aligned forms, which the standard memory resources use for their blocks.
void* Allocate(std::size_t nBytes, std::align_val_t alignment) {
    void* p = nullptr;
    // posix_memalign refuses alignments below the size of a pointer: with 8-byte pointers, 4
    // becomes 8 and 64 stays 64.
    const std::size_t nAlignment = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    // Failure is reported by the return value and p is then not to be relied on, so null is passed
    // on in its place.
    return Counted(posix_memalign(&p, nAlignment, nBytes == 0 ? 1 : nBytes) == 0 ? p : nullptr);
}

void Free(void* p) noexcept {
    // Without this return a deleted null would still take the header's bytes off the count.
    if (p == nullptr) {
        return;
    }
    // The size must be read before the block is freed.
    if (g_bMetering.load(std::memory_order_relaxed)) {
        g_nInUse.fetch_sub(BlockBytes(p), std::memory_order_relaxed);
    }
    std::free(p);
}

} // namespace

AllocationMeter::AllocationMeter() {
    g_nInUse = 0;
    g_nPeak = 0;
    g_nAllocations = 0;
    // Set last, so that counting starts on cleared totals.
    g_bMetering = true;
}

// The totals stay as they are until the next meter clears them.
AllocationMeter::~AllocationMeter() {
    g_bMetering = false;
}

long long AllocationMeter::InUse() const {
    return g_nInUse.load();
}
long long AllocationMeter::Peak() const {
    return g_nPeak.load();
}
long long AllocationMeter::Allocations() const {
    return g_nAllocations.load();
}

std::size_t MallocInUse() {
    return mallinfo2().uordblks;
}

} // namespace NavmarkBench

void* operator new(std::size_t nBytes) {
    return NavmarkBench::Allocate(nBytes);
}
void* operator new[](std::size_t nBytes) {
    return NavmarkBench::Allocate(nBytes);
}
void* operator new(std::size_t nBytes, const std::nothrow_t&) noexcept {
    // Counted reports failure by throwing; an exception leaving this noexcept function would end
    // the program.
    try {
        return NavmarkBench::Allocate(nBytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t nBytes, const std::nothrow_t&) noexcept {
    return operator new(nBytes, std::nothrow);
}
void* operator new(std::size_t nBytes, std::align_val_t alignment) {
    return NavmarkBench::Allocate(nBytes, alignment);
}
void* operator new[](std::size_t nBytes, std::align_val_t alignment) {
    return NavmarkBench::Allocate(nBytes, alignment);
}
void* operator new(std::size_t nBytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return NavmarkBench::Allocate(nBytes, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t nBytes, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
    return operator new(nBytes, alignment, std::nothrow);
}
// Every form of delete ends in Free, because free takes back blocks of malloc and posix_memalign
// alike; size and alignment are not needed.
void operator delete(void* p) noexcept {
    NavmarkBench::Free(p);
}
void operator delete[](void* p) noexcept {
    NavmarkBench::Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    NavmarkBench::Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    NavmarkBench::Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    NavmarkBench::Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    NavmarkBench::Free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    NavmarkBench::Free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    NavmarkBench::Free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    NavmarkBench::Free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    NavmarkBench::Free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    NavmarkBench::Free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    NavmarkBench::Free(p);
}
