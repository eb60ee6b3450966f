#include "programs/shell/line_reader.h"

#include "programs/shell/line_editor_library.h"
#include "programs/shell/shell_command.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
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
    // Left unwritten: a read fills what it reads, so that a session of a few short lines
    // touches one page of the buffer, not all sixteen.
    std::array<char, 65536> m_arrayBuffer;
    std::size_t m_nNext = 0;
    std::size_t m_nFilled = 0;
};

// Frees what readline allocated.
struct FreeLine {
    void operator()(char* psz) const noexcept { std::free(psz); }
};

volatile std::sig_atomic_t g_bInterrupted = 0;

extern "C" void NoteInterrupt(int) {
    g_bInterrupted = 1;
}

// The line editor reads its keys through these: the reader that is reading, what it calls
// while no key comes, and whether Ctrl-C dropped the line.
std::function<void()>* g_pfnIdle = nullptr;
bool g_bLineDropped = false;

// One character typed, as the line editor takes it (a wide character), decoded from the
// locale's bytes; EOF at the end of the input. Ctrl-C ends the line, to be dropped.
extern "C" int ReadTypedCharacter(FILE*) {
    std::mbstate_t state{};
    for (;;) {
        if (g_bInterrupted != 0) {
            g_bInterrupted = 0;
            g_bLineDropped = true;
            static constexpr char kShown[] = "^C";
            [[maybe_unused]] const ssize_t nWritten = ::write(STDOUT_FILENO, kShown, 2);
            return '\n';
        }
        pollfd poll{STDIN_FILENO, POLLIN, 0};
        const int nReady = ::poll(&poll, 1, 100);
        if (nReady < 0) {
            if (errno == EINTR) {
                continue;
            }
            return EOF;
        }
        if (nReady == 0) {
            if (g_pfnIdle != nullptr && *g_pfnIdle) {
                (*g_pfnIdle)();
            }
            continue;
        }
        char ch = 0;
        const ssize_t nRead = ::read(STDIN_FILENO, &ch, 1);
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead <= 0) {
            return EOF;
        }
        wchar_t wch = 0;
        const std::size_t nUsed = std::mbrtowc(&wch, &ch, 1, &state);
        if (nUsed == static_cast<std::size_t>(-2)) {
            continue; // the character goes on in the next byte
        }
        if (nUsed == static_cast<std::size_t>(-1)) {
            return 0xFFFD; // not a character of the locale
        }
        return static_cast<int>(wch);
    }
}

class TerminalReader : public LineReader {
public:
    TerminalReader(const LineEditorFunctions& editor, std::string strPrompt,
                   std::function<void()> fnIdle)
        : m_editor(editor), m_strPrompt(std::move(strPrompt)), m_fnIdle(std::move(fnIdle)) {
        // The user's characters: without this the line editor reads bytes as ASCII and drops
        // every other character.
        std::setlocale(LC_CTYPE, "");
        // Keys come through ReadTypedCharacter; the signals stay the program's own.
        *m_editor.ppfnGetCharacter = ReadTypedCharacter;
        *m_editor.pnCatchSignals = 0;
        m_editor.pfnUsingHistory();
    }
    ~TerminalReader() override {
        m_editor.pfnClearHistory();
        g_pfnIdle = nullptr;
    }
    TerminalReader(const TerminalReader&) = delete;
    TerminalReader& operator=(const TerminalReader&) = delete;

    std::optional<std::string> ReadLine() override {
        m_bTooLong = false;
        g_pfnIdle = &m_fnIdle;
        // A Ctrl-C while a command ran has been answered by that command's end.
        g_bInterrupted = 0;
        for (;;) {
            g_bLineDropped = false;
            const std::unique_ptr<char, FreeLine> pLine(m_editor.pfnReadLine(m_strPrompt.c_str()));
            if (!pLine) {
                // Ctrl-D: what follows starts on a line of its own.
                std::fputs("\n", stdout);
                std::fflush(stdout);
                return std::nullopt;
            }
            if (g_bLineDropped) {
                continue;
            }
            std::string strLine(pLine.get());
            if (strLine.size() > kMaxRequestBytes) {
                m_bTooLong = true;
                return std::string();
            }
            if (strLine.find_first_not_of(" \t") != std::string::npos) {
                m_editor.pfnAddHistory(strLine.c_str());
            }
            return strLine;
        }
    }

private:
    const LineEditorFunctions& m_editor;
    std::string m_strPrompt;
    std::function<void()> m_fnIdle;
};

} // namespace

std::unique_ptr<LineReader> StreamLineReader(std::istream& in) {
    return std::make_unique<StreamReader>(in);
}

std::unique_ptr<LineReader> DescriptorLineReader(int nFd, std::function<bool()> fnStop) {
    return std::make_unique<DescriptorReader>(nFd, std::move(fnStop));
}

std::unique_ptr<LineReader> TerminalLineReader(const std::string& strPrompt,
                                               std::function<void()> fnIdle) {
    const LineEditorFunctions* pEditor = LineEditor();
    if (pEditor == nullptr) {
        return nullptr;
    }
    return std::make_unique<TerminalReader>(*pEditor, strPrompt, std::move(fnIdle));
}

void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a read waiting for a key returns at once
    ::sigaction(SIGINT, &action, nullptr);
}

bool TakeInterrupt() noexcept {
    const bool bInterrupted = g_bInterrupted != 0;
    g_bInterrupted = 0;
    return bInterrupted;
}

} // namespace NavmarkShell
