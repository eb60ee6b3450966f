// The host of a web address, parsed and serialised as browsers do: an IPv6 address in
// brackets, an IPv4 address in any of its number forms, a domain turned to ASCII (punycode,
// by Unicode's IDNA rules as browsers apply them), or the opaque host of another scheme.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NavmarkBrowser {

// The serialised host, or null when the text is no valid host. bOpaque: the address's scheme is
// not one of the special schemes (http, https, ws, wss, ftp, file), so the host is kept as
// written, percent-encoded, instead of being read as a domain or an IP address.
std::optional<std::string> ParseHost(std::string_view strInput, bool bOpaque);

} // namespace NavmarkBrowser
