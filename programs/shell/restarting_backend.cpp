#include "programs/shell/restarting_backend.h"

#include "browser/chromium/chromium_error.h"
#include "programs/shell/shell_error.h"

#include <sys/wait.h>

namespace NavmarkShell {

namespace {

// How the browser process ended, once it has; nothing while it runs. The process is left to
// be reaped by its owner.
std::optional<std::string> EndOf(pid_t nPid) {
    if (nPid <= 0) {
        return "ended";
    }
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(nPid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return errno == ECHILD ? std::optional<std::string>("ended") : std::nullopt;
    }
    if (info.si_pid != nPid) {
        return std::nullopt;
    }
    return info.si_code == CLD_EXITED ? "exit status " + std::to_string(info.si_status)
                                      : "signal " + std::to_string(info.si_status);
}

} // namespace

RestartingBackend::RestartingBackend(NavmarkChromium::ChromiumOptions options,
                                     std::filesystem::path pathRoot)
    : m_options(std::move(options)), m_pathRoot(std::move(pathRoot)),
      m_pBackend(std::make_unique<ChromiumBackend>(m_options, m_pathRoot)) {}

bool RestartingBackend::ReapIfEnded() {
    if (!m_pBackend) {
        return false;
    }
    auto& browser = m_pBackend->Browser();
    std::optional<std::string> optEnd = EndOf(browser.ProcessId());
    if (!optEnd && browser.IsConnected()) {
        return false;
    }
    const std::string strHow =
        optEnd ? "the browser ended (" + *optEnd + ")" : "the browser's page crashed or closed";
    // The process and its profile go now, with the whole backend (it reaps its process).
    m_pBackend.reset();
    m_vecWarnings.push_back(strHow + "; a new browser starts at the next command that needs " +
                            "one" +
                            (m_optAddress ? ", and opens " + *m_optAddress + " again" : ""));
    return true;
}

ChromiumBackend& RestartingBackend::Live(bool bReopen) {
    // The events that have come tell of a page that crashed, before a call waits on it.
    if (m_pBackend && m_pBackend->Browser().IsConnected()) {
        try {
            m_pBackend->Browser().Settle(std::chrono::milliseconds(0));
        } catch (const NavmarkChromium::ChromiumError&) {
            // Told below, when the browser or its page has ended; otherwise nothing was due.
        }
    }
    ReapIfEnded();
    if (!m_pBackend) {
        auto pBackend = std::make_unique<ChromiumBackend>(m_options, m_pathRoot);
        m_pBackend = std::move(pBackend);
        std::string strStarted = "a new browser was started";
        if (bReopen && m_optAddress) {
            m_pBackend->Open(*m_optAddress);
            strStarted += "; it shows " + *m_optAddress + " again";
        }
        m_vecWarnings.push_back(strStarted);
    }
    // The item set the session chose, also for a browser started again.
    m_pBackend->SetItemSet(m_itemSet);
    return *m_pBackend;
}

template <typename Function>
auto RestartingBackend::Run(Function fn, bool bReopen) {
    try {
        ChromiumBackend& backend = Live(bReopen);
        auto result = fn(backend);
        if (backend.HasPage()) {
            m_optAddress = backend.Browser().Address();
        }
        return result;
    } catch (const NavmarkChromium::ChromiumError&) {
        // A browser that ended during the command goes at once; the error still answers it.
        ReapIfEnded();
        throw;
    }
}

void RestartingBackend::Open(const std::string& strAddress) {
    // A page that cannot be opened leaves the one shown; a new browser need not show it first.
    Run(
        [&](ChromiumBackend& backend) {
            backend.Open(strAddress);
            return 0;
        },
        false);
}

bool RestartingBackend::HasPage() const {
    return m_pBackend ? m_pBackend->HasPage() : m_optAddress.has_value();
}

PageScan RestartingBackend::Scan(const NavmarkCli::ProgressObserver& fnProgress) {
    return Run([&](ChromiumBackend& backend) { return backend.Scan(fnProgress); });
}

std::string RestartingBackend::Act(const NavmarkCli::ScannedItem& item, const Action& action) {
    return Run([&](ChromiumBackend& backend) { return backend.Act(item, action); });
}

NavmarkCli::MarksReport
RestartingBackend::Marks(const std::vector<NavmarkCli::ScannedItem>& vecItems,
                         const std::filesystem::path& pathPng) {
    return Run([&](ChromiumBackend& backend) { return backend.Marks(vecItems, pathPng); });
}

void RestartingBackend::ClearLabels(const std::vector<NavmarkCli::WrittenLabel>& vecLabels) {
    Run([&](ChromiumBackend& backend) {
        backend.ClearLabels(vecLabels);
        return 0;
    });
}

void RestartingBackend::Back() {
    Run([](ChromiumBackend& backend) {
        backend.Back();
        return 0;
    });
}

void RestartingBackend::Forward() {
    Run([](ChromiumBackend& backend) {
        backend.Forward();
        return 0;
    });
}

void RestartingBackend::Reload() {
    Run([](ChromiumBackend& backend) {
        backend.Reload();
        return 0;
    });
}

std::vector<HistoryEntry> RestartingBackend::History() {
    return Run([](ChromiumBackend& backend) { return backend.History(); });
}

std::vector<std::string> RestartingBackend::TakeWarnings() {
    ReapIfEnded();
    std::vector<std::string> vecWarnings = std::exchange(m_vecWarnings, {});
    if (m_pBackend) {
        for (std::string& strWarning : m_pBackend->TakeWarnings()) {
            vecWarnings.push_back(std::move(strWarning));
        }
    }
    return vecWarnings;
}

void RestartingBackend::Idle() {
    ReapIfEnded();
}

} // namespace NavmarkShell
