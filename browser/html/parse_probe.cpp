#include "browser/html/parse_probe.h"

#include "browser/html/parsed_html.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <new>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NAVMARK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NAVMARK_SANITIZED 1
#endif
#endif

namespace NavmarkBrowser {

namespace {

constexpr int kExitOutOfMemory = 3;

// Closes a descriptor once.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Get() const { return m_fd; }
    void Close() {
        if (m_fd >= 0) {
            ::close(m_fd);
            // Marks it closed, so the destructor does not close a number that a later open may
            // have been given.
            m_fd = -1;
        }
    }

private:
    int m_fd;
};

// How deep the tree below node nests, template contents included, without recursion.
std::size_t TreeDepth(const GumboNode& document) {
    struct Level {
        const GumboVector* pChildren;
        unsigned int nNext;
    };
    const auto childrenOf = [](const GumboNode& node) -> const GumboVector* {
        if (node.type == GUMBO_NODE_DOCUMENT) {
            return &node.v.document.children;
        }
        if (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE) {
            return &node.v.element.children;
        }
        return nullptr;
    };
    std::vector<Level> vecStack{{childrenOf(document), 0}};
    std::size_t nDepth = 0;
    while (!vecStack.empty()) {
        // The push_back below may move the levels and leave this reference dangling, so nNext is
        // advanced before it.
        Level& level = vecStack.back();
        if (level.nNext == level.pChildren->length) {
            vecStack.pop_back();
            continue;
        }
        const GumboNode& child = ChildAt(*level.pChildren, level.nNext++);
        // The stack holds one level per open ancestor, so its size is the child's depth: for html,
        // body and a text nested below the document it is 1, 2 and 3.
        nDepth = std::max(nDepth, vecStack.size());
        if (const GumboVector* pChildren = childrenOf(child); pChildren != nullptr) {
            vecStack.push_back({pChildren, 0});
        }
    }
    return nDepth;
}

// The address space the child may hold: what the process holds now, a gigabyte more and 64
// bytes per byte of markup; 0 (no bound) when it cannot be read, or under a sanitizer, which
// reserves far more address space than it uses.
std::uint64_t ChildAddressSpace(std::size_t nBytes) {
#ifdef NAVMARK_SANITIZED
    static_cast<void>(nBytes);
    return 0;
#else
    std::ifstream statm("/proc/self/statm");
    std::uint64_t nPages = 0;
    if (!(statm >> nPages)) {
        return 0;
    }
    // The child inherits the present mappings at the fork, so they count against its limit. With
    // 50000 pages of 4096 bytes and 1000000 bytes of markup: 204800000 + 1073741824 + 64000000 =
    // 1342541824.
    return nPages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + (std::uint64_t{1} << 30) +
           64 * std::uint64_t{nBytes};
#endif
}

[[noreturn]] void RunChild(const std::string& strHtml, int fdWrite, std::uint64_t nMaxAddressSpace,
                           pid_t parent) {
    // The child ends with the process that started it, however that ends (a SIGKILL too). A
    // parent that ended before the request took effect has already made this process init's.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(1);
    }
    std::signal(SIGPIPE, SIG_IGN);
    // The parser's assertion message is the loader's to report, as a warning.
    if (const int fdNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC); fdNull >= 0) {
        ::dup2(fdNull, STDERR_FILENO);
        ::close(fdNull);
    }
    if (nMaxAddressSpace != 0) {
        const rlimit limit{nMaxAddressSpace, nMaxAddressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    std::uint64_t nDepth = 0;
    try {
        ParsedHtml html(strHtml);
        nDepth = TreeDepth(html.Document());
    } catch (const std::bad_alloc&) {
        ::_exit(kExitOutOfMemory);
    }
    const char* pAt = reinterpret_cast<const char*>(&nDepth);
    std::size_t nLeft = sizeof nDepth;
    while (nLeft > 0) {
        const ssize_t nWritten = ::write(fdWrite, pAt, nLeft);
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten <= 0) {
            ::_exit(1);
        }
        pAt += nWritten;
        nLeft -= static_cast<std::size_t>(nWritten);
    }
    ::_exit(0);
}

// The processor time the child has used so far; none once it cannot be read (the child has
// ended and waits to be reaped).
std::optional<std::chrono::milliseconds> ProcessorTime(clockid_t clock) {
    timespec now{};
    if (::clock_gettime(clock, &now) != 0) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000);
}

// Waits for the child to end; true with its status.
bool Reap(pid_t pid, int& nStatus) {
    while (::waitpid(pid, &nStatus, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

std::chrono::milliseconds ProbeBudget(std::size_t nBytes) {
    // 1000000 bytes give 1500 + 250 = 1750 ms.
    return std::chrono::milliseconds(1500 + nBytes / 4000);
}

std::chrono::milliseconds ProbeWallLimit(std::chrono::milliseconds budget) {
    return std::max(std::chrono::milliseconds(60'000), 30 * budget);
}

ProbeResult ProbeParse(const std::string& strHtml, std::size_t nMaxDepth) {
    return ProbeParse(strHtml, nMaxDepth, ProbeBudget(strHtml.size()));
}

ProbeResult ProbeParse(const std::string& strHtml, std::size_t nMaxDepth,
                       std::chrono::milliseconds budget) {
    ProbeResult result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return result;
    }
    Descriptor read(fds[0]);
    Descriptor write(fds[1]);
    const std::uint64_t nMaxAddressSpace = ChildAddressSpace(strHtml.size());
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        return result;
    }
    if (pid == 0) {
        read.Close();
        RunChild(strHtml, write.Get(), nMaxAddressSpace, parent);
    }
    write.Close();

    // The budget counts the child's processor time, which a busy machine does not use up; the
    // wall clock only bounds a child that no longer runs at all (stopped, or starved).
    clockid_t childClock{};
    const bool bClock = ::clock_getcpuclockid(pid, &childClock) == 0;
    const auto wallDeadline = std::chrono::steady_clock::now() + ProbeWallLimit(budget);
    constexpr std::chrono::milliseconds kLongestPoll(50);
    std::uint64_t nDepth = 0;
    std::size_t nRead = 0;
    bool bTimedOut = false;
    for (;;) {
        auto wait = std::min(kLongestPoll, std::chrono::duration_cast<std::chrono::milliseconds>(
                                               wallDeadline - std::chrono::steady_clock::now()));
        if (bClock) {
            if (const auto optUsed = ProcessorTime(childClock); optUsed) {
                if (*optUsed >= budget) {
                    bTimedOut = true;
                    break;
                }
                wait = std::min(wait, budget - *optUsed);
            }
        }
        if (wait.count() <= 0) {
            bTimedOut = true;
            break;
        }
        pollfd poll{read.Get(), POLLIN, 0};
        const int nReady = ::poll(&poll, 1, static_cast<int>(wait.count()));
        if (nReady < 0 && errno == EINTR) {
            continue;
        }
        if (nReady < 0) {
            break;
        }
        if (nReady == 0) {
            continue; // the budget and the wall limit are checked above
        }
        const ssize_t n =
            ::read(read.Get(), reinterpret_cast<char*>(&nDepth) + nRead, sizeof nDepth - nRead);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // the child ended (its end of the pipe closed)
        }
        nRead += static_cast<std::size_t>(n);
        if (nRead == sizeof nDepth) {
            break;
        }
    }
    read.Close();
    if (bTimedOut) {
        ::kill(pid, SIGKILL);
    }
    int nStatus = 0;
    if (!Reap(pid, nStatus)) {
        return result;
    }
    if (bTimedOut) {
        result.outcome = ProbeResult::Outcome::TimedOut;
    } else if (WIFSIGNALED(nStatus)) {
        result.outcome = ProbeResult::Outcome::Crashed;
    } else if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == kExitOutOfMemory) {
        result.outcome = ProbeResult::Outcome::OutOfMemory;
    } else if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 && nRead == sizeof nDepth) {
        result.nDepth = static_cast<std::size_t>(nDepth);
        result.outcome =
            nDepth <= nMaxDepth ? ProbeResult::Outcome::Fits : ProbeResult::Outcome::TooDeep;
    } else {
        result.outcome = ProbeResult::Outcome::Crashed;
    }
    return result;
}

} // namespace NavmarkBrowser
