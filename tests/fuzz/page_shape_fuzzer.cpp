// Fuzzes the scan through the facade with page shapes decoded from the input: every scan must keep
// the promises the fault sweep checks (nothing crashes, nothing is left alive, the result is what
// the rules say). A broken promise aborts, so that the fuzzer keeps the input.
#include "tests/reliability/page_shape_decoder.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const auto vecProblems = NavmarkReliability::CheckPageShapeInput(
        pData, nSize, NavmarkReliability::MakeFacadeScanner);
    if (!vecProblems.empty()) {
        for (const auto& strProblem : vecProblems) {
            std::fprintf(stderr, "page shape fuzzer: %s\n", strProblem.c_str());
        }
        std::abort();
    }
    return 0;
}
