#include "tests/support/failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace NavmarkTestSupport {

namespace {

std::atomic<bool> g_bArmed = false;
std::atomic<std::uint64_t> g_nCount = 0;
std::atomic<std::uint64_t> g_nFailAt = 0; // 0: none
std::atomic<bool> g_bFailed = false;
std::atomic<bool> g_bFromThenOn = false;

// True when this allocation is the one to fail.
bool ShouldFail() {
    if (!g_bArmed.load(std::memory_order_relaxed)) {
        return false;
    }
    const std::uint64_t nThis = g_nCount.fetch_add(1) + 1;
    const std::uint64_t nFailAt = g_nFailAt.load();
    if (nThis == nFailAt || (g_bFromThenOn.load() && nFailAt != 0 && nThis > nFailAt)) {
        g_bFailed = true;
        return true;
    }
    return false;
}

void* Allocate(std::size_t nBytes) {
    if (ShouldFail()) {
        return nullptr;
    }
    // malloc(0) may return null, which the callers would take for a failure.
    return std::malloc(nBytes == 0 ? 1 : nBytes);
}

void* AllocateAligned(std::size_t nBytes, std::align_val_t alignment) {
    if (ShouldFail()) {
        return nullptr;
    }
    const auto nAlignment = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment: 40 bytes at 32 become 71 / 32 * 32 = 64.
    const std::size_t nRounded = (nBytes + nAlignment - 1) / nAlignment * nAlignment;
    return std::aligned_alloc(nAlignment, nRounded == 0 ? nAlignment : nRounded);
}

} // namespace

void ArmAllocator(std::optional<std::uint64_t> optFailAt, bool bFromThenOn) {
    g_nCount = 0;
    g_bFailed = false;
    g_bFromThenOn = bFromThenOn;
    g_nFailAt = optFailAt.value_or(0);
    g_bArmed = true;
}

std::uint64_t DisarmAllocator() {
    g_bArmed = false;
    return g_nCount.load();
}

bool AllocationFailed() {
    return g_bFailed.load();
}

} // namespace NavmarkTestSupport

namespace {

// A failed allocation goes to the program's new handler first, as with the standard
// allocator (which would then try again; here the allocation stays failed).
[[noreturn]] void Fail() {
    if (const std::new_handler handler = std::get_new_handler(); handler != nullptr) {
        handler();
    }
    throw std::bad_alloc();
}

void* FailQuietly() noexcept {
    try {
        Fail();
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

} // namespace

using NavmarkTestSupport::Allocate;
using NavmarkTestSupport::AllocateAligned;

void* operator new(std::size_t nBytes) {
    if (void* p = Allocate(nBytes)) {
        return p;
    }
    Fail();
}
void* operator new[](std::size_t nBytes) {
    return operator new(nBytes);
}
void* operator new(std::size_t nBytes, const std::nothrow_t&) noexcept {
    if (void* p = Allocate(nBytes)) {
        return p;
    }
    return FailQuietly();
}
void* operator new[](std::size_t nBytes, const std::nothrow_t&) noexcept {
    return operator new(nBytes, std::nothrow);
}
void* operator new(std::size_t nBytes, std::align_val_t alignment) {
    if (void* p = AllocateAligned(nBytes, alignment)) {
        return p;
    }
    Fail();
}
void* operator new[](std::size_t nBytes, std::align_val_t alignment) {
    return operator new(nBytes, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
