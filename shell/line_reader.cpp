#include "shell/line_reader.h"

#include "shell/shell_command.h"

#include <cstdio>
#include <cstdlib>
#include <editline/readline.h>

namespace NavmarkShell {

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
        if (!strLine.empty() && strLine.back() == '\r') {
            strLine.pop_back();
        }
        if (strLine.size() > kMaxRequestBytes) {
            m_bTooLong = true;
            strLine.clear();
        }
        return strLine;
    }

private:
    std::istream& m_in;
};

// Frees what readline allocated.
struct FreeLine {
    void operator()(char* psz) const noexcept { std::free(psz); }
};

// The history belongs to the library and not to the object, and the destructor clears it, hence no
// copies.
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
        // Blank lines stay out of the history.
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

std::unique_ptr<LineReader> TerminalLineReader(const std::string& strPrompt) {
    return std::make_unique<TerminalReader>(strPrompt);
}

} // namespace NavmarkShell
