// Base64 (RFC 4648, the standard alphabet with '=' padding), as the browser sends binary data
// such as a page capture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NavmarkBrowser {

// The bytes that strText encodes, or nothing when it is not base64: its length is not a
// multiple of four, it holds a character outside the alphabet, or padding stands anywhere but
// in the last one or two places.
std::optional<std::string> DecodeBase64(std::string_view strText);

} // namespace NavmarkBrowser
