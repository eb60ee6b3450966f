#include "cli_test_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace NavmarkCliTest {

namespace {

// Owns a posix_spawn file-actions object.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    posix_spawn_file_actions_t* Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions{};
};

} // namespace

ProgramRun RunNavmarkScan(const std::vector<std::string>& vecArguments) {
    const ScratchFolder capture;
    const std::string strOutPath = (capture.Path() / "stdout").string();
    const std::string strErrPath = (capture.Path() / "stderr").string();

    std::vector<std::string> vecArgv{NAVMARK_SCAN_PROGRAM};
    vecArgv.insert(vecArgv.end(), vecArguments.begin(), vecArguments.end());
    std::vector<char*> vecPointers;
    for (std::string& strArgument : vecArgv) {
        vecPointers.push_back(strArgument.data());
    }
    vecPointers.push_back(nullptr);

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.Get(), 1, strOutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(actions.Get(), 2, strErrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t nPid = 0;
    if (posix_spawn(&nPid, vecPointers[0], actions.Get(), nullptr, vecPointers.data(), environ) !=
        0) {
        throw std::runtime_error("cannot start " + vecArgv[0]);
    }
    int nStatus = 0;
    if (waitpid(nPid, &nStatus, 0) != nPid) {
        throw std::runtime_error("cannot wait for " + vecArgv[0]);
    }
    ProgramRun run;
    run.nExitStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
    run.strOut = ReadFile(strOutPath);
    run.strErr = ReadFile(strErrPath);
    return run;
}

std::filesystem::path ExamplePages() {
    return NAVMARK_EXAMPLE_PAGES;
}

ScratchFolder::ScratchFolder() {
    std::string strTemplate =
        (std::filesystem::temp_directory_path() / "navmark-cli-XXXXXX").string();
    if (mkdtemp(strTemplate.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    // Resolves symbolic links in the temporary folder's path, so tests can compare it with
    // resolved paths.
    m_path = std::filesystem::canonical(strTemplate);
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

std::filesystem::path ScratchFolder::Write(const std::string& strRelative,
                                           const std::string& strBytes) const {
    const std::filesystem::path path = m_path / strRelative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << strBytes;
    // A failed open also shows up here, since it leaves the stream in a failed state.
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
