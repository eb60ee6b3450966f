// The HTML fuzzer's check: the input is split into files of one site (see below), the HTML
// loader loads them, and the scan of the loaded page must keep every promise the fault sweep
// checks, and visit the documents and take the steps the loader says it will; the parser's tree
// of each file, within the loader's nesting limit, must stay within the depth that limit allows.
#pragma once

#include "tests/reliability/scanner.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace NavmarkReliability {

// Separates the files of one input: the first is /site/index.html, the next /site/1.html,
// /site/2.html and so on, so that frames can name each other.
inline constexpr std::string_view g_strHtmlFileSeparator = "<!--navmark-file-->";
inline constexpr std::size_t g_nMaxHtmlFiles = 64;

// Empty when every promise was kept (also when the loader refuses the input as no HTML),
// else the problems found.
std::vector<std::string> CheckHtmlInput(const std::uint8_t* pData, std::size_t nSize,
                                        const ScannerFactory& makeScanner);

} // namespace NavmarkReliability
