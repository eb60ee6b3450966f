// Conversions between UTF-8, the text of files and terminals, and UTF-16, the browser's text.
#pragma once

#include "engine/wide_string.h"

#include <string>
#include <string_view>

namespace NavmarkBrowser {

// Invalid UTF-8 sequences become U+FFFD.
WideString WideFromUtf8(std::string_view str);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(WideStringView wstr);

} // namespace NavmarkBrowser
