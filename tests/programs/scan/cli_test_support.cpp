/*
 * Runs the built program for the scan tests and gives them folders and files to work on. A failure
 * to set up a folder or file throws, so a test does not go on with missing input.
 */
#include "cli_test_support.h"

#include "tests/support/program_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace NavmarkCliTest {

ProgramRun RunNavmarkScan(const std::vector<std::string>& vecArguments) {
    const NavmarkTest::ProgramResult result =
        NavmarkTest::ProgramRun(NAVMARK_SCAN_PROGRAM, vecArguments).Wait();
    // A program that did not exit normally gets 128 plus its status, in the manner of shells: 11
    // becomes 139, apart from the statuses 0, 1 and 2 the tests expect.
    return ProgramRun{result.bExited ? result.nStatus : 128 + result.nStatus, result.strOut,
                      result.strErr};
}

std::filesystem::path ExamplePages() {
    return NAVMARK_EXAMPLE_PAGES;
}

ScratchFolder::ScratchFolder() {
    std::string strTemplate =
        (std::filesystem::temp_directory_path() / "navmark-cli-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs the string's own writable
    // buffer.
    if (mkdtemp(strTemplate.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    // Symbolic links are resolved here, so paths built from this folder are already in canonical
    // form.
    m_path = std::filesystem::canonical(strTemplate);
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, error);
}

std::filesystem::path ScratchFolder::Write(const std::string& strRelative,
                                           const std::string& strBytes) const {
    const std::filesystem::path path = m_path / strRelative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << strBytes;
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace NavmarkCliTest
