/*
 * Compares two recorded call sequences by operation and object name, the second from a given
 * position on, and words the first mismatch, looking at the lengths only when all common calls
 * agree.
 */
#include "bench/call_trace.h"

#include "browser/memory/operation.h"

#include <algorithm>

namespace NavmarkBench {

std::string FirstDifference(const std::vector<NavmarkBrowser::CallRecord>& vecExpected,
                            const std::vector<NavmarkBrowser::CallRecord>& vecActual,
                            std::size_t nSkip) {
    if (vecActual.size() < nSkip) {
        return "only " + std::to_string(vecActual.size()) + " calls";
    }
    // The check above keeps this subtraction from wrapping: with 5 expected calls, 8 actual and a
    // skip of 2, min(5, 6) = 5 are compared.
    const std::size_t nCommon = std::min(vecExpected.size(), vecActual.size() - nSkip);
    for (std::size_t i = 0; i < nCommon; ++i) {
        const auto& expected = vecExpected[i];
        const auto& actual = vecActual[i + nSkip];
        if (expected.op != actual.op || expected.strObject != actual.strObject) {
            // Counted from 1 with the skipped calls included: i = 0 after a skip of 2 is call 3.
            return "call " + std::to_string(i + nSkip + 1) + " is " +
                   NavmarkBrowser::OperationName(actual.op) + " on " + actual.strObject +
                   " instead of " + NavmarkBrowser::OperationName(expected.op) + " on " +
                   expected.strObject;
        }
    }
    if (vecExpected.size() != vecActual.size() - nSkip) {
        return std::to_string(vecActual.size() - nSkip) + " calls instead of " +
               std::to_string(vecExpected.size());
    }
    return {};
}

} // namespace NavmarkBench
