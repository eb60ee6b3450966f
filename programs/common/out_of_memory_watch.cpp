/*
 * The new handler is a plain function without an object, so the failure flag is global, and atomic
 * because any thread's allocation may fail.
 */
#include "programs/common/out_of_memory_watch.h"

#include <atomic>

namespace NavmarkCli {

namespace {

std::atomic<bool> g_bFailed = false;

void NoteFailure() {
    g_bFailed.store(true);
    // Returning would make operator new try the allocation again, without end.
    throw std::bad_alloc();
}

} // namespace

OutOfMemoryWatch::OutOfMemoryWatch() {
    // Cleared before the handler is installed, so that no failure noted by it is erased.
    g_bFailed.store(false);
    m_previous = std::set_new_handler(NoteFailure);
}

OutOfMemoryWatch::~OutOfMemoryWatch() {
    std::set_new_handler(m_previous);
}

bool OutOfMemoryWatch::Failed() const noexcept {
    return g_bFailed.load();
}

void OutOfMemoryWatch::ThrowIfFailed() const {
    if (Failed()) {
        throw std::bad_alloc();
    }
}

} // namespace NavmarkCli
