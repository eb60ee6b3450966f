// Bytes to characters as browsers decode them: the Encoding Standard's labels and decoders,
// over its own indexes (written into the build from its data files).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NavmarkBrowser {

// The name of the encoding a label names ("latin1" -> "windows-1252"), ASCII white space around
// it and letter case ignored; null for a label that browsers do not know.
std::optional<std::string_view> EncodingOfLabel(std::string_view strLabel);

// The bytes converted to UTF-8 by the named encoding's decoder (a name EncodingOfLabel gives);
// bytes that it cannot map become U+FFFD. Throws std::invalid_argument for another name.
std::string DecodeToUtf8(std::string_view bytes, std::string_view strEncoding);

} // namespace NavmarkBrowser
