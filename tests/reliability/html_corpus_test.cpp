// The HTML fuzzer's seed inputs, loaded and scanned with the checks the fuzzer makes.
#include "tests/reliability/html_input_check.h"
#include "tests/reliability/seed_files.h"

#include <gtest/gtest.h>

namespace NavmarkReliability {
namespace {

TEST(HtmlSeeds, EverySeedLoadsAndKeepsEveryPromise) {
    const auto vecFiles = SeedFiles("html");
    ASSERT_FALSE(vecFiles.empty());
    for (const auto& path : vecFiles) {
        const auto vecBytes = ReadBytes(path);
        for (const auto& makeScanner : {MakeFacadeScanner, MakeEngineScanner}) {
            for (const auto& strProblem :
                 CheckHtmlInput(vecBytes.data(), vecBytes.size(), makeScanner)) {
                ADD_FAILURE() << path.filename() << ": " << strProblem;
            }
        }
    }
}

} // namespace
} // namespace NavmarkReliability
