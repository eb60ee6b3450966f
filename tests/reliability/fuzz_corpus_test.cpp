// The fuzzers' seed inputs, replayed through the same checks the fuzzers make, so that the
// normal and sanitizer builds run them too.
#include "tests/reliability/page_shape_decoder.h"
#include "tests/reliability/seed_files.h"

#include <gtest/gtest.h>

namespace NavmarkReliability {
namespace {

TEST(PageShapeSeeds, EverySeedKeepsEveryPromise) {
    const auto vecFiles = SeedFiles("page_shape");
    ASSERT_FALSE(vecFiles.empty());
    for (const auto& path : vecFiles) {
        const auto vecBytes = ReadBytes(path);
        for (const auto& strProblem :
             CheckPageShapeInput(vecBytes.data(), vecBytes.size(), MakeFacadeScanner)) {
            ADD_FAILURE() << path.filename() << ": " << strProblem;
        }
    }
}

TEST(PageShapeSeeds, SeedsDecodeToPagesWithItemsFramesAndFaults) {
    // The seeds are meant to start the fuzzer somewhere interesting: together they must give
    // items, frames, faulted calls and a throwing subscriber.
    bool bItems = false;
    bool bFrames = false;
    bool bCallFault = false;
    bool bThrow = false;
    for (const auto& path : SeedFiles("page_shape")) {
        const auto vecBytes = ReadBytes(path);
        DecodedScan scan = DecodePageShape(vecBytes.data(), vecBytes.size());
        const ModelOutcome outcome = PredictScan(ModelInput{
            scan.page.TopPtr(), scan.source.bWithBrowser ? &scan.page.BrowserFaults() : nullptr,
            scan.source.nMaxItems, std::nullopt, std::nullopt, 0});
        bItems = bItems || !outcome.record.vecItems.empty();
        bFrames = bFrames || !scan.page.Top().frames.vecFrames.empty();
        bCallFault = bCallFault || scan.plan.optCallFault.has_value();
        bThrow = bThrow || scan.plan.optThrowAtEvent.has_value();
    }
    EXPECT_TRUE(bItems);
    EXPECT_TRUE(bFrames);
    EXPECT_TRUE(bCallFault);
    EXPECT_TRUE(bThrow);
}

TEST(PageShapeDecoder, PseudoRandomInputsKeepEveryPromise) {
    // Every byte string decodes to some page; long random ones fill the bounds.
    std::vector<std::uint8_t> vecBytes(4096);
    std::uint32_t nState = 12345;
    for (int nRound = 0; nRound < 50; ++nRound) {
        for (auto& b : vecBytes) {
            nState = nState * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>(nState >> 24);
        }
        for (const auto& strProblem :
             CheckPageShapeInput(vecBytes.data(), vecBytes.size(), MakeFacadeScanner)) {
            ADD_FAILURE() << "round " << nRound << ": " << strProblem;
        }
    }
}

} // namespace
} // namespace NavmarkReliability
