// The encoding a page declares, found as the HTML standard's prescan finds it in the first 1024
// bytes: byte by byte, before any parsing, skipping comments and the attributes of other tags.
// Like browsers, it goes on past those bytes while it is still in the head.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NavmarkBrowser {

struct DeclaredEncoding {
    std::optional<std::string_view> optEncoding; // null: nothing declares one
    std::string strUnknownLabel;  // the first declared label that browsers do not know, if any
    bool bXmlDeclaration = false; // declared by a UTF-16 XML declaration, not by a <meta>
};

DeclaredEncoding PrescanForEncoding(std::string_view bytes);

// The charset=... part of a content-type value (the content of <meta http-equiv=content-type>);
// null when it names none.
std::optional<std::string> CharsetOfContentType(std::string_view strContent);

} // namespace NavmarkBrowser
