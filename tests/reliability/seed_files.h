// Reading the fuzzers' seed inputs, for the suites that replay them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace NavmarkReliability {

// The files of one seed folder under tests/fuzz/corpus, in name order.
inline std::vector<std::filesystem::path> SeedFiles(const char* pszFolder) {
    std::vector<std::filesystem::path> vecFiles;
    const auto folder = std::filesystem::path(NAVMARK_FUZZ_CORPUS_DIR) / pszFolder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            vecFiles.push_back(entry.path());
        }
    }
    std::sort(vecFiles.begin(), vecFiles.end());
    return vecFiles;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace NavmarkReliability
