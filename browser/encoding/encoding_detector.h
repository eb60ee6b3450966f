// The encoding of a page that declares none, guessed from its bytes as browsers guess it,
// with uchardet.
#pragma once

#include <optional>
#include <string_view>

namespace NavmarkBrowser {

// The encoding of the start of the bytes (the first 64 KiB): UTF-8 when they are well-formed
// UTF-8 with bytes outside ASCII, else what the detector finds; null when it finds none, finds
// plain ASCII, finds one that browsers do not decode, or guesses a single-byte encoding from
// fewer than 32 bytes outside ASCII, unless there are 12 or more of them and they decode to
// letters only.
std::optional<std::string_view> DetectEncoding(std::string_view bytes);

} // namespace NavmarkBrowser
