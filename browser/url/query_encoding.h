// The query of an address in a page of a legacy encoding is sent in that encoding, as browsers
// do: characters it cannot hold become HTML character references ("&#12354;").
#pragma once

#include "browser/url/percent_encoding.h"

#include <string>
#include <string_view>

namespace NavmarkBrowser {

// The UTF-8 query text in the bytes of the named encoding, percent-encoded by the set; a
// character the encoding cannot hold gives "%26%23" + its number + "%3B". UTF-8, the UTF-16
// encodings, the "replacement" encoding and names that no converter knows keep the UTF-8 bytes.
std::string QueryInEncoding(std::string_view strUtf8, const std::string& strEncoding,
                            PercentEncodeSet set);

} // namespace NavmarkBrowser
