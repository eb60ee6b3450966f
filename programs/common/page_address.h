// Whether the page that a command line or a command names is an address or a file.
#pragma once

#include <string_view>

namespace NavmarkCli {

// True for an http: or https: address (the scheme in any case), which only the live browser
// shows.
bool IsWebAddress(std::string_view strPage);

// True for any address rather than a file name: one that holds "://" or starts with "file:".
bool IsAddress(std::string_view strPage);

} // namespace NavmarkCli
