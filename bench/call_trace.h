// The browser calls that one walk of a generated page makes, recorded so that two walks can
// be compared call by call.
#pragma once

#include "bench/page_generator.h"
#include "browser/memory/page_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NavmarkBench {

struct CallTrace {
    std::vector<NavmarkBrowser::CallRecord> vecCalls;
    std::uint64_t nCalls = 0;
    std::size_t nStatusTexts = 0;
    std::size_t nWrittenValues = 0;
};

// Runs walk() on the restored page and records its calls; leaves the page restored.
template <class Walk>
CallTrace TraceOf(GeneratedPage& page, Walk walk) {
    page.Restore();
    page.page.ResetCallCount();
    page.page.RecordCalls(true);
    walk();
    page.page.RecordCalls(false);
    CallTrace trace{page.page.Calls(), page.page.CallCount(), page.page.StatusTexts().size(),
                    page.page.WrittenValues().size()};
    page.Restore();
    return trace;
}

// The first call at which vecActual, from position nSkip on, differs from vecExpected,
// described for a message; empty when they are the same.
std::string FirstDifference(const std::vector<NavmarkBrowser::CallRecord>& vecExpected,
                            const std::vector<NavmarkBrowser::CallRecord>& vecActual,
                            std::size_t nSkip = 0);

} // namespace NavmarkBench
