// Conversions between UTF-8, the text of files, terminals and the DevTools protocol, and UTF-16,
// the text of the browser interfaces.
#pragma once

#include "com/wide_string.h"

#include <string>
#include <string_view>

namespace NavmarkText {

// Invalid UTF-8 sequences become U+FFFD.
WideString WideFromUtf8(std::string_view str);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(WideStringView wstr);

} // namespace NavmarkText
