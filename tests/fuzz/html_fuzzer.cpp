// Fuzzes the HTML loader and the scan, through the facade, of what it loads: the input holds the
// files of one site, and the scan of the loaded page must keep every promise the fault sweep
// checks.
#include "tests/reliability/html_input_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const auto vecProblems =
        NavmarkReliability::CheckHtmlInput(pData, nSize, NavmarkReliability::MakeFacadeScanner);
    if (!vecProblems.empty()) {
        for (const auto& strProblem : vecProblems) {
            std::fprintf(stderr, "html fuzzer: %s\n", strProblem.c_str());
        }
        std::abort();
    }
    return 0;
}
