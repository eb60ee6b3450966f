// Reads the session's commands a line at a time: with line editing and history on a terminal,
// plainly from a stream otherwise.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace NavmarkShell {

class LineReader {
public:
    virtual ~LineReader() = default;
    // The next line without its line break; nothing at the end of the input. A line longer
    // than kMaxRequestBytes is read whole but given as a too-long marker (see IsTooLong).
    virtual std::optional<std::string> ReadLine() = 0;
    bool LastWasTooLong() const noexcept { return m_bTooLong; }

protected:
    // The line read, without a carriage return that ended it; a line over kMaxRequestBytes
    // becomes the too-long marker (empty, LastWasTooLong).
    std::string Finished(std::string strLine);

    bool m_bTooLong = false;
};

// Lines from a stream.
std::unique_ptr<LineReader> StreamLineReader(std::istream& in);
// Lines from a file descriptor, read without blocking past fnStop(): it is asked between reads,
// at least every 100 ms, and the input counts as ended once it holds (a signal that came
// between the last check and a blocking read would otherwise wait for the next line).
std::unique_ptr<LineReader> DescriptorLineReader(int nFd, std::function<bool()> fnStop);
// Lines typed at the terminal on standard input, with editing, history and a prompt, in the
// characters of the user's locale (UTF-8 and the rest). Ctrl-C (SIGINT, see CatchInterrupts)
// drops the line being typed and asks again; Ctrl-D on an empty line ends the input, leaving
// the terminal on a new line. fnIdle is called while no key comes, at least every 100 ms.
// Null when the line editor cannot be loaded (LineEditor).
std::unique_ptr<LineReader> TerminalLineReader(const std::string& strPrompt,
                                               std::function<void()> fnIdle = {});

// From now on SIGINT only notes that it came (for a terminal session, where Ctrl-C drops the
// line typed instead of ending the program); TakeInterrupt tells whether one came since it
// was last asked.
void CatchInterrupts();
bool TakeInterrupt() noexcept;

} // namespace NavmarkShell
