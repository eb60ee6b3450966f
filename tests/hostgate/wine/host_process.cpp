/*
 * Runs a staged host program with its standard output and error sent into one pipe, and turns what
 * arrives into a report that tests query by key or whole line. RunHost reads until the pipe
 * closes, then waits for the process and takes its exit code, and that order matters. Because both
 * streams share the pipe, line positions can be compared to tell which event came first.
 */
#include "tests/hostgate/wine/host_process.h"

#include "tests/hostgate/wine/host_staging.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <windows.h>

namespace NavmarkGateHost {

namespace {

// Owner of one kernel handle.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE h) : m_h(h) {}
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { Reset(); }

    HANDLE Get() const { return m_h; }
    // Closes whatever is held before giving out the slot, so that a Win32 call can fill it without
    // leaking the previous handle.
    HANDLE* Put() {
        Reset();
        return &m_h;
    }
    void Reset() {
        // The exchange leaves null behind, so the destructor does nothing after an explicit Reset.
        if (m_h != nullptr && m_h != INVALID_HANDLE_VALUE) {
            CloseHandle(std::exchange(m_h, nullptr));
        }
    }

private:
    HANDLE m_h = nullptr;
};

// "a=1\r\nb=2\n" yields "a=1" and "b=2": the carriage return is dropped, and the final newline
// adds no empty line. Empty lines in the middle are kept, and a last line without a newline still
// counts.
std::vector<std::string> SplitLines(const std::string& strText) {
    std::vector<std::string> vecLines;
    std::size_t nStart = 0;
    while (nStart < strText.size()) {
        std::size_t nEnd = strText.find('\n', nStart);
        if (nEnd == std::string::npos) {
            nEnd = strText.size();
        }
        std::string strLine = strText.substr(nStart, nEnd - nStart);
        if (!strLine.empty() && strLine.back() == '\r') {
            strLine.pop_back();
        }
        vecLines.push_back(std::move(strLine));
        nStart = nEnd + 1;
    }
    return vecLines;
}

} // namespace

std::string HostReport::Value(std::string_view strKey) const {
    // Including the "=" keeps a key from matching a longer one: "runtime_loaded=" does not match
    // "runtime_loaded_after_gate_unload=1".
    const std::string strPrefix = std::string(strKey) + "=";
    for (const std::string& strLine : vecLines) {
        if (strLine.starts_with(strPrefix)) {
            return strLine.substr(strPrefix.size());
        }
    }
    return "(none)";
}

std::size_t HostReport::Count(std::string_view strLine) const {
    return static_cast<std::size_t>(std::count(vecLines.begin(), vecLines.end(), strLine));
}

std::size_t HostReport::Position(std::string_view strLine) const {
    const auto it = std::find(vecLines.begin(), vecLines.end(), strLine);
    return it == vecLines.end() ? std::string::npos
                                : static_cast<std::size_t>(it - vecLines.begin());
}

std::string HostReport::Text() const {
    std::string strText;
    for (const std::string& strLine : vecLines) {
        strText += "  " + strLine + "\n";
    }
    return strText;
}

HostReport RunHost(const std::string& strHostPath, const std::string& strArguments) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    OwnedHandle readEnd;
    OwnedHandle writeEnd;
    // Both ends are created inheritable, and the read end is then withdrawn so that only the write
    // end is passed on to the child.
    if (!CreatePipe(readEnd.Put(), writeEnd.Put(), &inheritable, 0) ||
        !SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0)) {
        throw std::runtime_error("cannot create a pipe");
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = writeEnd.Get();
    // The quotes keep a path with a space, such as one through "Internet Explorer", together as
    // argv[0]. CreateProcessA takes a mutable buffer, hence data() on a non-const string.
    std::string strCommandLine = "\"" + strHostPath + "\" " + strArguments;
    const std::string strWorkingFolder = WindowsPathOf(NAVMARK_STAGE_ROOT);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(strHostPath.c_str(), strCommandLine.data(), nullptr, nullptr, TRUE, 0,
                        nullptr, strWorkingFolder.c_str(), &startup, &process)) {
        throw std::runtime_error("cannot start " + strHostPath + ": error " +
                                 std::to_string(GetLastError()));
    }
    OwnedHandle processHandle(process.hProcess);
    OwnedHandle threadHandle(process.hThread);
    // This process must give up its own write end before reading. While it stayed open, ReadFile
    // would never see the pipe close and the loop below would hang.
    writeEnd.Reset();

    std::string strOutput;
    char buffer[4096];
    DWORD nRead = 0;
    // Draining comes before the wait, because a child blocked on a full pipe would never exit.
    while (ReadFile(readEnd.Get(), buffer, sizeof buffer, &nRead, nullptr) && nRead > 0) {
        strOutput.append(buffer, nRead);
    }
    WaitForSingleObject(processHandle.Get(), INFINITE);
    HostReport report;
    GetExitCodeProcess(processHandle.Get(), &report.nExitCode);
    report.vecLines = SplitLines(strOutput);
    return report;
}

} // namespace NavmarkGateHost
