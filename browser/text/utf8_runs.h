// Fast scans over UTF-8 text for the loader's passes that touch only a few code points: the
// bulk of a page is well-formed and mostly ASCII, and is passed over a word at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace NavmarkBrowser {

// The length of the well-formed UTF-8 sequence at nAt of str (1 to 4), or 0 where none starts
// there (a stray trail byte, an overlong form, a surrogate, past U+10FFFF, or cut off by the
// end).
std::size_t WellFormedSequenceLength(std::string_view str, std::size_t nAt);

// Where the run of well-formed sequences that begins at nAt ends: str.size(), or the first
// byte from which no well-formed sequence starts.
std::size_t EndOfWellFormed(std::string_view str, std::size_t nAt);

} // namespace NavmarkBrowser
