#include "programs/shell/navmark_shell.h"

#include "browser/chromium/chromium_error.h"
#include "browser/chromium/termination_signals.h"
#include "programs/common/browser_options.h"
#include "programs/common/item_set_option.h"
#include "programs/common/named_options.h"
#include "programs/common/out_of_memory_watch.h"
#include "programs/common/progress_bar.h"
#include "programs/common/terminal_text.h"
#include "programs/common/usage_error.h"
#include "programs/shell/answer_output.h"
#include "programs/shell/chromium_backend.h"
#include "programs/shell/embedded_backend.h"
#include "programs/shell/line_editor_library.h"
#include "programs/shell/line_reader.h"
#include "programs/shell/restarting_backend.h"
#include "programs/shell/session.h"
#include "programs/shell/shell_error.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstring>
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
    "start, the output cannot be written or memory runs out (with --json the last answer then "
    "has the code out_of_memory), 2 for a command line that cannot be used. A page whose "
    "documents were not all loaded whole is shown as it stands: the list says which and why, "
    "and a JSON answer has \"complete\": false.";

using NavmarkCli::BrowserKind;
using NavmarkCli::UsageError;

// The browser, its program, load timeout, root folder and limits (BrowserOptions), and the
// shell's own options.
struct ShellOptions : NavmarkCli::BrowserOptions {
    std::string strPage;
    bool bJson = false;
    NavmarkItems::ItemSet itemSet = NavmarkItems::ItemSet::Classic;
    bool bShowPasswords = false;
};

// Options to run with, or nothing when --help or --version has been answered.
std::optional<ShellOptions> ParseOptions(int argc, const char* const* argv, std::ostream& out) {
    CLI::App app(kDescription, kProgram);
    app.footer(kFooter);
    app.get_formatter()->column_width(24);
    ShellOptions options;
    // Only the options that the command line names are declared (NamedOptions).
    const NavmarkCli::NamedOptions named(argc, argv);
    app.add_option("PAGE", options.strPage, "a page to open at the start");
    if (named.Names("--json")) {
        app.add_flag("--json", options.bJson,
                     "read one JSON request a line and answer each with one JSON line");
    }
    NavmarkCli::BrowserOptionParser browserOptions(
        app, named,
        {"the folder that pages and frames may read from (default: the first page's "
         "own folder)",
         "with --browser chromium: the browser's program (default: chromium, then "
         "chromium-browser)",
         "with --browser chromium: the seconds to wait for a page to load (default: "
         "30)",
         "with --browser chromium: the seconds to wait for the browser to start and "
         "for each of its answers (default: 30)"});
    NavmarkCli::AddItemSetOption(app, named, options.itemSet);
    if (named.Names("--show-passwords")) {
        app.add_flag("--show-passwords", options.bShowPasswords,
                     "with --json: give the values of password boxes too (left out otherwise)");
    }
    browserOptions.AddLimits();
    if (named.Names("--version")) {
        app.set_version_flag("--version", std::string(kProgram) + " " + NAVMARK_VERSION);
    }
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
    browserOptions.Finish(options);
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
    if (options.browser == BrowserKind::Chromium) {
        NavmarkChromium::InstallTerminationHandlers();
        return std::make_unique<RestartingBackend>(NavmarkCli::ChromiumOptionsOf(options),
                                                   options.pathRoot);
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

// Runs the session; an answer that something recovered from running out of memory while
// making it may have lost part of the page, so the session ends with out of memory instead.
int RunSession(const ShellOptions& options, const NavmarkCli::OutOfMemoryWatch& watch,
               std::istream& in, std::ostream& out, std::ostream& err, bool bInTerminal,
               bool bErrTerminal) {
    std::unique_ptr<PageBackend> pBackend = MakeBackend(options, err, options.bJson);
    pBackend->SetItemSet(options.itemSet);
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
        watch.ThrowIfFailed();
        out << (options.bJson ? FormatAnswerJson(result, options.bShowPasswords)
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
    std::unique_ptr<LineReader> pReader;
    if (bTyped) {
        pReader = TerminalLineReader("navmark> ", [&session] { session.Idle(); });
        if (!pReader) {
            err << kProgram << ": warning: no line editing: " << LineEditorLibraryName()
                << " cannot be loaded; lines are read as typed\n";
        }
    }
    if (!pReader) {
        pReader = &in == &std::cin
                      ? DescriptorLineReader(STDIN_FILENO,
                                             [&session] {
                                                 session.Idle();
                                                 return NavmarkChromium::TerminationSignal() != 0;
                                             })
                      : StreamLineReader(in);
    }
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

// Whether the command line asks for JSON answers, read without allocating.
bool AsksForJson(int argc, const char* const* argv) noexcept {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int RunNavmarkShell(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                    std::ostream& err, bool bInTerminal, bool bErrTerminal) {
    try {
        const NavmarkCli::OutOfMemoryWatch watch;
        const std::optional<ShellOptions> optOptions = ParseOptions(argc, argv, out);
        if (!optOptions) {
            return 0;
        }
        return RunSession(*optOptions, watch, in, out, err, bInTerminal, bErrTerminal);
    } catch (const UsageError& error) {
        err << kProgram << ": " << error.what() << " (see " << kProgram << " --help)\n";
        return 2;
    } catch (const NavmarkChromium::ChromiumError& error) {
        EndIfInterrupted();
        err << kProgram << ": error: " << NavmarkCli::EscapedText(error.what(), false) << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        // A JSON client gets its answer before the session ends; nothing of it allocates.
        if (AsksForJson(argc, argv)) {
            const std::string_view strAnswer = OutOfMemoryAnswerJson();
            out.write(strAnswer.data(), static_cast<std::streamsize>(strAnswer.size()));
            out.flush();
        }
        err << kProgram << ": error: out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        err << kProgram << ": error: " << NavmarkCli::EscapedText(error.what(), false) << "\n";
        return 1;
    }
}

} // namespace NavmarkShell
