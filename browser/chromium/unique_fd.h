// Owner of one file descriptor: closed exactly once, when the owner lets go of it.
#pragma once

#include <unistd.h>
#include <utility>

namespace NavmarkChromium {

class UniqueFd {
public:
    UniqueFd() noexcept = default;
    explicit UniqueFd(int nFd) noexcept : m_nFd(nFd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    // Leaves -1 in the source, so that its destructor closes nothing.
    UniqueFd(UniqueFd&& other) noexcept : m_nFd(std::exchange(other.m_nFd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // Without this check a self-move would close the descriptor in Reset() and leave the owner
        // empty.
        if (this != &other) {
            Reset();
            m_nFd = std::exchange(other.m_nFd, -1);
        }
        return *this;
    }
    ~UniqueFd() { Reset(); }

    int Get() const noexcept { return m_nFd; }
    explicit operator bool() const noexcept { return m_nFd >= 0; }

    // The member becomes -1 before close() runs, so a second Reset() or the destructor finds
    // nothing to close.
    void Reset() noexcept {
        if (m_nFd >= 0) {
            ::close(std::exchange(m_nFd, -1));
        }
    }

private:
    int m_nFd = -1;
};

} // namespace NavmarkChromium
