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
        TimedOut,    // the parse took longer than its budget
        OutOfMemory, // the parse ran out of the child's memory
        Unavailable, // no child process could be started
    };
    Outcome outcome = Outcome::Unavailable;
    std::size_t nDepth = 0; // Fits, TooDeep: how deep the parser's tree nests
};

// The time a parse of nBytes of markup may take in the child: a second and a half, and a
// quarter of a second more per megabyte.
std::chrono::milliseconds ProbeBudget(std::size_t nBytes);

// Parses strHtml as ParsedHtml does, in a forked child with a bounded address space, and
// reports how deep the tree nests (Fits when at most nMaxDepth). The child is killed when it
// outlives ProbeBudget and is always reaped; no descriptor is left open.
ProbeResult ProbeParse(const std::string& strHtml, std::size_t nMaxDepth);

} // namespace NavmarkBrowser
