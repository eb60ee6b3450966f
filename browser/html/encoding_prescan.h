// The encoding a page declares in its first 1024 bytes, found as the HTML standard's prescan
// finds it: byte by byte, before any parsing, skipping comments and the attributes of other
// tags.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NavmarkBrowser {

struct DeclaredEncoding {
    std::optional<std::string_view> optEncoding; // null: nothing declares one
    std::string strUnknownLabel; // the first declared label that browsers do not know, if any
};

DeclaredEncoding PrescanForEncoding(std::string_view bytes);

// The charset=... part of a content-type value (the content of <meta http-equiv=content-type>);
// null when it names none.
std::optional<std::string> CharsetOfContentType(std::string_view strContent);

} // namespace NavmarkBrowser
