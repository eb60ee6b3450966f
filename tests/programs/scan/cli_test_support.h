// Helpers of the navmark-scan suites: running the built program, and scratch folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace NavmarkCliTest {

struct ProgramRun {
    int nExitStatus = -1;
    std::string strOut;
    std::string strErr;
};

// Runs the built navmark-scan with the arguments (no shell), standard input empty, and waits.
ProgramRun RunNavmarkScan(const std::vector<std::string>& vecArguments);

std::filesystem::path ExamplePages();

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& Path() const { return m_path; }
    // Writes a file (and its folders) below the scratch folder; returns its path.
    std::filesystem::path Write(const std::string& strRelative, const std::string& strBytes) const;

private:
    std::filesystem::path m_path;
};

std::string ReadFile(const std::filesystem::path& path);

} // namespace NavmarkCliTest
