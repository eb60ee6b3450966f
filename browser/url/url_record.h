// A web address parsed and serialised as browsers do it (the URL Standard's parser, without
// the setters' state overrides; the text is UTF-8).
#pragma once

#include "browser/url/percent_encoding.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NavmarkBrowser {

struct UrlRecord {
    std::string strScheme; // lower case, without the ":"
    std::string strUsername;
    std::string strPassword;
    std::optional<std::string> optHost;   // serialised; empty for a file address without host
    std::optional<std::uint16_t> optPort; // null for none and for the scheme's default port
    bool bOpaquePath = false;             // "mailto:x", "about:blank": one path string
    std::string strOpaquePath;
    std::vector<std::string> vecPath; // the segments, percent-encoded
    std::optional<std::string> optQuery;
    std::optional<std::string> optFragment;

    bool IsSpecial() const;
};

// Turns a query's UTF-8 text into its percent-encoded form in the page's encoding.
using QueryEncoder = std::function<std::string(std::string_view strUtf8, PercentEncodeSet set)>;

// Parses text (UTF-8) as an address, relative to pBase where it is not null; null when the
// text is no address. The query of a special address other than ws: and wss: goes through
// pEncoder where it is not null, else it stays UTF-8.
std::optional<UrlRecord> ParseUrl(std::string_view strInput, const UrlRecord* pBase = nullptr,
                                  const QueryEncoder* pEncoder = nullptr);

// The address's text, as a browser's href gives it.
std::string SerializeUrl(const UrlRecord& url);

} // namespace NavmarkBrowser
