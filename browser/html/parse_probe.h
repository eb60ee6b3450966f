// Parses markup first in a child process, for the documents whose nesting the loader's model
// cannot vouch for: the parser may fail an assertion (which ends the process) or build a tree
// far deeper than the limits aim at, and the child takes that risk instead of the loader.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace NavmarkBrowser {

struct ProbeResult {
    enum class Outcome {
        Fits,        // the parser built a tree no deeper than the bound
        TooDeep,     // its tree nests deeper than the bound
        Crashed,     // the parser ended the child (an assertion, a signal)
        TimedOut,    // the parse used more processor time than its budget
        OutOfMemory, // the parse ran out of the child's memory
        Unavailable, // no child process could be started
    };
    Outcome outcome = Outcome::Unavailable;
    std::size_t nDepth = 0; // Fits, TooDeep: how deep the parser's tree nests
};

// The processor time (the child's own, not the wall clock: a busy machine does not use it up)
// that a parse of nBytes of markup may take in the child: a second and a half, and a quarter
// of a second more per megabyte.
std::chrono::milliseconds ProbeBudget(std::size_t nBytes);
// The wall-clock time a child with that budget may take at most, so that a child that stops
// running (stopped, or starved without end) cannot hold the load for ever: thirty times the
// budget, and at least a minute.
std::chrono::milliseconds ProbeWallLimit(std::chrono::milliseconds budget);

// Parses strHtml as ParsedHtml does, in a forked child with a bounded address space, and
// reports how deep the tree nests (Fits when at most nMaxDepth). The child is killed once it
// has used more processor time than the budget (default: ProbeBudget of the markup's size) or
// outlives ProbeWallLimit, and is always reaped; it is also killed when the process that
// started it ends, however it ends. No descriptor is left open. Call it from a thread that
// lives until it returns (it does not return before the child has ended).
ProbeResult ProbeParse(const std::string& strHtml, std::size_t nMaxDepth);
ProbeResult ProbeParse(const std::string& strHtml, std::size_t nMaxDepth,
                       std::chrono::milliseconds budget);

} // namespace NavmarkBrowser
