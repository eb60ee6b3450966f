// Turns arbitrary bytes into a page shape for the fuzzers: documents with their links, forms,
// embeds, applets and frames, faults on any of their objects, and how the scan is run (with or
// without a browser, the item total, one faulted call, a throwing subscriber). Every input
// decodes to some page; depth and size are bounded so that each input scans quickly.
#pragma once

#include "browser/memory/page.h"
#include "tests/reliability/sweep.h"

#include <cstddef>
#include <cstdint>

namespace NavmarkReliability {

struct DecodedScan {
    NavmarkBrowser::Page page;
    PageSource source; // the scan settings; its build is unused
    ScanPlan plan;
};

inline constexpr int g_nMaxDecodedDepth = 64;
inline constexpr std::size_t g_nMaxDecodedElements = 200;
inline constexpr std::size_t g_nMaxDecodedVisits = 512; // documents a scan can enter

DecodedScan DecodePageShape(const std::uint8_t* pData, std::size_t nSize);

// Decodes the input, scans it with a fresh scanner and checks the scan against the rules; a
// scan whose subscriber threw is followed by a clean scan with the same scanner. Empty when
// every promise was kept, else the problems found.
std::vector<std::string> CheckPageShapeInput(const std::uint8_t* pData, std::size_t nSize,
                                             const ScannerFactory& makeScanner);

} // namespace NavmarkReliability
