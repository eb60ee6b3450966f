// Fuzzes the HTML loader and the scan, through the facade and the engine, of what it loads: the
// input holds the files of one site, and the scan of the loaded page must keep every promise the
// fault sweep checks.
#include "tests/reliability/html_input_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    // Through the facade, as a client scans, and through the engine directly.
    for (const auto& makeScanner :
         {NavmarkReliability::MakeFacadeScanner, NavmarkReliability::MakeEngineScanner}) {
        const auto vecProblems = NavmarkReliability::CheckHtmlInput(pData, nSize, makeScanner);
        if (!vecProblems.empty()) {
            for (const auto& strProblem : vecProblems) {
                std::fprintf(stderr, "html fuzzer: %s\n", strProblem.c_str());
            }
            std::abort();
        }
    }
    return 0;
}
