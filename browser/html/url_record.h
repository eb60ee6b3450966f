// A web address parsed and serialised as browsers do it (the URL Standard's parser, without
// the setters' state overrides; the text is UTF-8 and so is the encoding of the query).
#pragma once

#include <cstdint>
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

// Parses text (UTF-8) as an address, relative to pBase where it is not null; null when the
// text is no address.
std::optional<UrlRecord> ParseUrl(std::string_view strInput, const UrlRecord* pBase = nullptr);

// The address's text, as a browser's href gives it.
std::string SerializeUrl(const UrlRecord& url);

} // namespace NavmarkBrowser
