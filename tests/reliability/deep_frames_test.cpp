// A chain of frames nested far deeper than any page nests them, scanned through the engine and
// through the facade: the walk needs no call stack per level, so every document is entered, in
// order, and every reference it took is given back.
#include "browser/memory/accounting.h"
#include "browser/memory/page.h"
#include "tests/reliability/scanner.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace NavmarkReliability {
namespace {

using NavmarkBrowser::DocumentNode;

constexpr int kChainLength = 100000;
constexpr int kLinkEvery = 100; // documents 99, 199, ... and the deepest one hold a link
constexpr int kLinks = kChainLength / kLinkEvery;

// A page whose documents each hold one frame, but the last, and every hundredth a link. The
// model's documents own their frames' documents, so the chain is taken apart from the top
// when the page goes: no destruction recurses through it.
class FrameChain {
public:
    FrameChain() {
        DocumentNode* pDocument = &m_page.Top();
        for (int i = 0; i < kChainLength; ++i) {
            if (i % kLinkEvery == kLinkEvery - 1) {
                pDocument->AddLink(OLESTR("level"), OLESTR("http://example.test/"));
            }
            if (i + 1 < kChainLength) {
                pDocument = &pDocument->AddFrame();
            }
        }
    }
    FrameChain(const FrameChain&) = delete;
    FrameChain& operator=(const FrameChain&) = delete;
    ~FrameChain() {
        std::shared_ptr<DocumentNode> pDocument = m_page.TopPtr();
        while (pDocument && !pDocument->frames.vecFrames.empty()) {
            std::shared_ptr<DocumentNode> pFrame =
                std::move(pDocument->frames.vecFrames.front()->pDocument);
            pDocument->frames.vecFrames.clear();
            pDocument = std::move(pFrame);
        }
    }

    NavmarkBrowser::Page& Page() { return m_page; }

private:
    NavmarkBrowser::Page m_page;
};

struct DeepScanner {
    const char* pszName;
    ScannerFactory makeScanner;
};

class DeepFrames : public testing::TestWithParam<DeepScanner> {};

TEST_P(DeepFrames, EveryDocumentIsEnteredInOrder) {
    FrameChain chain;
    const std::size_t nReferencesBefore = NavmarkBrowser::LiveReferenceCount();
    const std::unique_ptr<Scanner> pScanner = GetParam().makeScanner();
    ScanOutcome outcome;
    {
        const auto pBrowser = chain.Page().Browser();
        const auto pDocument = chain.Page().Document();
        outcome = pScanner->Scan(pBrowser.Get(), pDocument.Get(), kLinks, std::nullopt);
    }
    EXPECT_EQ(NavmarkBrowser::LiveReferenceCount(), nReferencesBefore);
    EXPECT_TRUE(outcome.vecProblems.empty());

    ASSERT_EQ(outcome.vecItems.size(), static_cast<std::size_t>(kLinks));
    for (int i = 0; i < kLinks; ++i) {
        const ScanItem expected{LinkKindEnum::Link, OLESTR("level"), (i + 1) * kLinkEvery - 1, 0,
                                0};
        const ScanItem& actual = outcome.vecItems[static_cast<std::size_t>(i)];
        if (actual != expected) {
            ADD_FAILURE() << "item " << i << ": " << Describe(actual) << ", expected "
                          << Describe(expected);
            break;
        }
    }
    // One item and one progress step per link; the percentage moves every 10 steps.
    EXPECT_EQ(outcome.nEvents, 2u * kLinks);
    const auto& vecTexts = chain.Page().StatusTexts();
    ASSERT_EQ(vecTexts.size(), 100u);
    EXPECT_EQ(vecTexts.front(), WideString(OLESTR("Navmark : 1 % of 1000 items processed.")));
    EXPECT_EQ(vecTexts.back(), WideString(OLESTR("Navmark : 100 % of 1000 items processed.")));
}

INSTANTIATE_TEST_SUITE_P(Scanners, DeepFrames,
                         testing::Values(DeepScanner{"Engine", MakeEngineScanner},
                                         DeepScanner{"Facade", MakeFacadeScanner}),
                         [](const testing::TestParamInfo<DeepScanner>& param) {
                             return std::string(param.param.pszName);
                         });

} // namespace
} // namespace NavmarkReliability
