#include "programs/common/interrupt_cleanup.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace NavmarkCli {

namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

// The registered files. Changed only with the signals blocked, so that the handler never sees
// it half changed; the handler only reads it.
std::vector<std::string>& Registered() {
    static std::vector<std::string> vecPaths;
    return vecPaths;
}

void RemoveRegisteredAndEnd(int nSignal) {
    for (const std::string& strPath : Registered()) {
        ::unlink(strPath.c_str());
    }
    ::signal(nSignal, SIG_DFL);
    ::raise(nSignal); // ends the process with the signal, once the handler returns
}

// Blocks the three signals while it lives.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (const int nSignal : kSignals) {
            sigaddset(&set, nSignal);
        }
        ::sigprocmask(SIG_BLOCK, &set, &m_previous);
    }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;
    ~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &m_previous, nullptr); }

private:
    sigset_t m_previous;
};

void Forget(const std::string& strPath) {
    auto& vecPaths = Registered();
    vecPaths.erase(std::remove(vecPaths.begin(), vecPaths.end(), strPath), vecPaths.end());
}

} // namespace

InterruptCleanup::InterruptCleanup() : m_previous{} {
    struct sigaction action {};
    action.sa_handler = RemoveRegisteredAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int nSignal : kSignals) {
        sigaddset(&action.sa_mask, nSignal);
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &action, &m_previous[i]);
    }
}

InterruptCleanup::~InterruptCleanup() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    }
}

int InterruptCleanup::MakeTemporary(std::string& strTemplate) {
    const SignalsBlocked blocked;
    Registered().reserve(Registered().size() + 1); // may throw before the file exists
    const int nFd = ::mkstemp(strTemplate.data());
    if (nFd >= 0) {
        Registered().push_back(strTemplate);
    }
    return nFd;
}

int InterruptCleanup::MoveIntoPlace(const std::filesystem::path& pathTemporary,
                                    const std::filesystem::path& pathTarget) {
    const SignalsBlocked blocked;
    const int nResult = ::rename(pathTemporary.c_str(), pathTarget.c_str());
    if (nResult == 0) {
        Forget(pathTemporary.string());
    }
    return nResult;
}

void InterruptCleanup::Discard(const std::filesystem::path& pathTemporary) {
    const SignalsBlocked blocked;
    ::unlink(pathTemporary.c_str());
    Forget(pathTemporary.string());
}

} // namespace NavmarkCli
