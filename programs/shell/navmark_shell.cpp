#include "programs/shell/navmark_shell.h"

#include "browser/chromium/chromium_error.h"
#include "browser/chromium/termination_signals.h"
#include "programs/common/limit_options.h"
#include "programs/common/progress_bar.h"
#include "programs/common/terminal_text.h"
#include "programs/shell/answer_output.h"
#include "programs/shell/chromium_backend.h"
#include "programs/shell/embedded_backend.h"
#include "programs/shell/line_reader.h"
#include "programs/shell/restarting_backend.h"
#include "programs/shell/session.h"
#include "programs/shell/shell_error.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>

namespace NavmarkShell {

namespace {

constexpr const char* kProgram = "navmark-shell";

constexpr const char* kDescription =
    "A session over one page: shows its numbered items as navmark-scan lists them and acts on "
    "an item by its number (follow a link, press a button, check a box, choose an option, type "
    "into a text box). Commands come one a line; type help for the list. With --json each line "
    "is a JSON request and each answer one JSON line.";

constexpr const char* kFooter =
    "Exit status: 0 once the input has ended or quit was given, 1 when the browser cannot "
    "start or the output cannot be written, 2 for a command line that cannot be used.";

struct ShellOptions {
    std::string strPage;
    bool bJson = false;
    bool bChromium = false;
    std::string strChromium;
    std::filesystem::path pathRoot;
    std::optional<int> optLoadTimeout;
    NavmarkBrowser::LoadLimits limits;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options to run with, or nothing when --help or --version has been answered.
std::optional<ShellOptions> ParseOptions(int argc, const char* const* argv, std::ostream& out) {
    CLI::App app(kDescription, kProgram);
    app.footer(kFooter);
    app.get_formatter()->column_width(24);
    ShellOptions options;
    std::string strBrowser = "embedded";
    std::string strRoot;
    int nLoadTimeout = 0;
    app.add_option("PAGE", options.strPage, "a page to open at the start");
    app.add_flag("--json", options.bJson,
                 "read one JSON request a line and answer each with one JSON line");
    app.add_option("--browser", strBrowser,
                   "the browser that shows the page: embedded (the HTML loader, the default) "
                   "or chromium (a real, headless Chromium)")
        ->check(CLI::IsMember({"embedded", "chromium"}))
        ->type_name("NAME");
    app.add_option("--chromium", options.strChromium,
                   "with --browser chromium: the browser's program (default: chromium, then "
                   "chromium-browser)")
        ->type_name("PROGRAM");
    app.add_option("--root", strRoot,
                   "the folder that pages and frames may read from (default: the first page's "
                   "own folder)")
        ->type_name("DIR");
    app.add_option("--load-timeout", nLoadTimeout,
                   "with --browser chromium: the seconds to wait for a page to load (default: "
                   "30)")
        ->check(CLI::Range(1, 86400))
        ->type_name("SECONDS");
    NavmarkCli::AddLimitOptions(app, options.limits);
    app.set_version_flag("--version", std::string(kProgram) + " " + NAVMARK_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help() << std::flush;
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n" << std::flush;
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    options.bChromium = strBrowser == "chromium";
    if (!options.bChromium && app.count("--chromium") > 0) {
        throw UsageError("--chromium: only with --browser chromium");
    }
    if (!options.bChromium && app.count("--load-timeout") > 0) {
        throw UsageError("--load-timeout: only with --browser chromium");
    }
    if (app.count("--root") > 0 && strRoot.empty()) {
        throw UsageError("--root: the folder name is empty");
    }
    if (app.count("--load-timeout") > 0) {
        options.optLoadTimeout = nLoadTimeout;
    }
    options.pathRoot = strRoot;
    return options;
}

// Ends the process by the signal that interrupted the session, as if it had not been caught.
void EndIfInterrupted() {
    if (const int nSignal = NavmarkChromium::TerminationSignal(); nSignal != 0) {
        std::signal(nSignal, SIG_DFL);
        std::raise(nSignal);
    }
}

std::unique_ptr<PageBackend> MakeBackend(const ShellOptions& options, std::ostream& err,
                                         bool bJson) {
    if (options.bChromium) {
        NavmarkChromium::InstallTerminationHandlers();
        NavmarkChromium::ChromiumOptions chromiumOptions;
        chromiumOptions.strExecutable = options.strChromium;
        if (options.optLoadTimeout) {
            chromiumOptions.loadTimeout = std::chrono::seconds(*options.optLoadTimeout);
        }
        return std::make_unique<RestartingBackend>(chromiumOptions, options.pathRoot);
    }
    return std::make_unique<EmbeddedBackend>(
        options.pathRoot, options.limits, [&err, bJson](const std::string& strWarning) {
            // JSON answers carry the warnings; a person sees them as they arise.
            if (!bJson) {
                err << kProgram << ": warning: " << NavmarkCli::EscapedText(strWarning, false)
                    << "\n";
            }
        });
}

// The rows of the terminal that standard output shows on; 0 when it is none.
int ScreenRows(const std::ostream& out) {
    winsize size{};
    if (&out != &std::cout || ::isatty(STDOUT_FILENO) == 0 ||
        ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
        return 0;
    }
    return size.ws_row;
}

int RunSession(const ShellOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
               bool bInTerminal, bool bErrTerminal) {
    std::unique_ptr<PageBackend> pBackend = MakeBackend(options, err, options.bJson);
    const bool bTyped = bInTerminal && !options.bJson;
    if (bTyped) {
        // A person at the terminal: Ctrl-C drops the line typed, and never ends the session.
        CatchInterrupts();
    }
    const bool bShowProgress = bErrTerminal && !options.bJson;
    std::optional<NavmarkCli::ProgressBar> optBar;
    Session session(*pBackend, [&](int nCurrent, int nMax) {
        if (bShowProgress) {
            if (!optBar) {
                optBar.emplace(err, true);
            }
            optBar->Step(nCurrent, nMax);
        }
    });
    const auto answer = [&](const Answer& result) {
        optBar.reset();
        out << (options.bJson ? FormatAnswerJson(result)
                              : FormatAnswerText(result, bTyped ? ScreenRows(out) : 0))
            << std::flush;
        return static_cast<bool>(out);
    };
    const auto execute = [&](const Command& command) { return session.Execute(command); };

    if (!options.strPage.empty()) {
        Command open;
        open.kind = CommandKind::Open;
        open.strArgument = options.strPage;
        if (!answer(execute(open))) {
            return 1;
        }
    }
    // Standard input is read from its descriptor, so that a signal never waits for a line.
    // While no line comes, the browser is looked after (one that ended is reaped at once).
    const std::unique_ptr<LineReader> pReader =
        bTyped ? TerminalLineReader("navmark> ", [&session] { session.Idle(); })
        : &in == &std::cin
            ? DescriptorLineReader(STDIN_FILENO,
                                   [&session] {
                                       session.Idle();
                                       return NavmarkChromium::TerminationSignal() != 0;
                                   })
            : StreamLineReader(in);
    while (NavmarkChromium::TerminationSignal() == 0) {
        const std::optional<std::string> optLine = pReader->ReadLine();
        if (!optLine) {
            break;
        }
        Answer result;
        try {
            if (pReader->LastWasTooLong()) {
                throw ShellError("bad_request", "the request is longer than 1 MiB");
            }
            if (options.bJson) {
                if (optLine->find_first_not_of(" \t") == std::string::npos) {
                    continue;
                }
                result = execute(ParseJsonRequest(*optLine));
            } else {
                const std::optional<Command> optCommand = ParseCommandLine(*optLine);
                if (!optCommand) {
                    continue;
                }
                result = execute(*optCommand);
            }
        } catch (const ShellError& error) {
            result = Answer{};
            result.optError = Answer::Error{error.Code(), error.what()};
        }
        if (bTyped && TakeInterrupt()) {
            // Ctrl-C while the command ran: it has been carried out all the same.
            result.vecWarnings.push_back("interrupted; the command ran to its end");
        }
        if (NavmarkChromium::TerminationSignal() != 0) {
            break;
        }
        if (!answer(result)) {
            err << kProgram << ": error: cannot write the output\n";
            return 1;
        }
        if (result.bQuit) {
            break;
        }
    }
    // The browser and its profile go before the process ends, by a signal too.
    pBackend.reset();
    EndIfInterrupted();
    return 0;
}

} // namespace

int RunNavmarkShell(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                    std::ostream& err, bool bInTerminal, bool bErrTerminal) {
    try {
        const std::optional<ShellOptions> optOptions = ParseOptions(argc, argv, out);
        if (!optOptions) {
            return 0;
        }
        return RunSession(*optOptions, in, out, err, bInTerminal, bErrTerminal);
    } catch (const UsageError& error) {
        err << kProgram << ": " << error.what() << " (see " << kProgram << " --help)\n";
        return 2;
    } catch (const NavmarkChromium::ChromiumError& error) {
        EndIfInterrupted();
        err << kProgram << ": error: " << NavmarkCli::EscapedText(error.what(), false) << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        err << kProgram << ": error: out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        err << kProgram << ": error: " << NavmarkCli::EscapedText(error.what(), false) << "\n";
        return 1;
    }
}

} // namespace NavmarkShell
