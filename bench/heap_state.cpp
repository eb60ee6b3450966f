#include "bench/heap_state.h"

#include <malloc.h>

namespace NavmarkBench {

bool KeepFreedMemory() {
    // Blocks up to glibc's largest threshold (32 MiB on 64-bit) come from the heap rather than
    // from a mapping of their own, which a free would unmap; and the heap's top is never
    // trimmed. Either call fixes the thresholds that glibc otherwise moves with what is freed.
    return mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 &&
           mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;
}

void GiveFreeMemoryBack() {
    malloc_trim(0);
}

} // namespace NavmarkBench
