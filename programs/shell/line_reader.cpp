#include "programs/shell/line_reader.h"

#include "programs/shell/shell_command.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <editline/readline.h>
#include <poll.h>
#include <unistd.h>

namespace NavmarkShell {

std::string LineReader::Finished(std::string strLine) {
    if (!strLine.empty() && strLine.back() == '\r') {
        strLine.pop_back();
    }
    if (strLine.size() > kMaxRequestBytes) {
        m_bTooLong = true;
        strLine.clear();
    }
    return strLine;
}

namespace {

class StreamReader : public LineReader {
public:
    explicit StreamReader(std::istream& in) : m_in(in) {}

    std::optional<std::string> ReadLine() override {
        m_bTooLong = false;
        std::string strLine;
        char ch = 0;
        bool bAny = false;
        // A character at a time up to the limit, so that a line without end takes no more
        // memory than that.
        while (m_in.get(ch)) {
            bAny = true;
            if (ch == '\n') {
                break;
            }
            if (strLine.size() < kMaxRequestBytes + 1) {
                strLine.push_back(ch);
            }
        }
        if (!bAny) {
            return std::nullopt;
        }
        return Finished(std::move(strLine));
    }

private:
    std::istream& m_in;
};

class DescriptorReader : public LineReader {
public:
    DescriptorReader(int nFd, std::function<bool()> fnStop)
        : m_nFd(nFd), m_fnStop(std::move(fnStop)) {}

    std::optional<std::string> ReadLine() override {
        m_bTooLong = false;
        std::string strLine;
        bool bAny = false;
        for (;;) {
            if (m_nNext == m_nFilled) {
                if (!Fill()) {
                    break;
                }
            }
            bAny = true;
            const char ch = m_arrayBuffer[m_nNext++];
            if (ch == '\n') {
                return Finished(std::move(strLine));
            }
            if (strLine.size() < kMaxRequestBytes + 1) {
                strLine.push_back(ch);
            }
        }
        if (!bAny) {
            return std::nullopt;
        }
        return Finished(std::move(strLine));
    }

private:
    // Reads what is there; false at the end of the input, on an error, or once fnStop holds.
    bool Fill() {
        while (!m_fnStop()) {
            pollfd poll{m_nFd, POLLIN, 0};
            const int nReady = ::poll(&poll, 1, 100);
            if (nReady < 0 && errno != EINTR) {
                return false;
            }
            if (nReady <= 0) {
                continue;
            }
            const ssize_t nRead = ::read(m_nFd, m_arrayBuffer.data(), m_arrayBuffer.size());
            if (nRead < 0 && errno == EINTR) {
                continue;
            }
            if (nRead <= 0) {
                return false;
            }
            m_nNext = 0;
            m_nFilled = static_cast<std::size_t>(nRead);
            return true;
        }
        return false;
    }

    int m_nFd;
    std::function<bool()> m_fnStop;
    std::array<char, 65536> m_arrayBuffer{};
    std::size_t m_nNext = 0;
    std::size_t m_nFilled = 0;
};

// Frees what readline allocated.
struct FreeLine {
    void operator()(char* psz) const noexcept { std::free(psz); }
};

class TerminalReader : public LineReader {
public:
    explicit TerminalReader(std::string strPrompt) : m_strPrompt(std::move(strPrompt)) {
        using_history();
    }
    ~TerminalReader() override { clear_history(); }
    TerminalReader(const TerminalReader&) = delete;
    TerminalReader& operator=(const TerminalReader&) = delete;

    std::optional<std::string> ReadLine() override {
        m_bTooLong = false;
        const std::unique_ptr<char, FreeLine> pLine(readline(m_strPrompt.c_str()));
        if (!pLine) {
            return std::nullopt;
        }
        std::string strLine(pLine.get());
        if (strLine.size() > kMaxRequestBytes) {
            m_bTooLong = true;
            return std::string();
        }
        if (strLine.find_first_not_of(" \t") != std::string::npos) {
            add_history(strLine.c_str());
        }
        return strLine;
    }

private:
    std::string m_strPrompt;
};

} // namespace

std::unique_ptr<LineReader> StreamLineReader(std::istream& in) {
    return std::make_unique<StreamReader>(in);
}

std::unique_ptr<LineReader> DescriptorLineReader(int nFd, std::function<bool()> fnStop) {
    return std::make_unique<DescriptorReader>(nFd, std::move(fnStop));
}

std::unique_ptr<LineReader> TerminalLineReader(const std::string& strPrompt) {
    return std::make_unique<TerminalReader>(strPrompt);
}

} // namespace NavmarkShell
