// What a browser shows a local file as: HTML, text, or something it does not show in a page.
#pragma once

#include <filesystem>
#include <string_view>

namespace NavmarkBrowser {

enum class FileType {
    Html,
    Text,  // shown as plain text: a document without items
    Other, // an image, an archive, a download: nothing the page shows
};

// By the extension of the file's name where it gives a type (".html", ".txt", ".png", ...);
// otherwise by sniffing the start of the bytes as the MIME sniffing rules sniff a resource of
// unknown type, except that a local file is never sniffed as HTML (browsers show an HTML file
// of another name as its text): a byte-order mark or no binary data is text, anything else is no
// page.
FileType TypeOfFile(const std::filesystem::path& path, std::string_view bytes);

// Whether the extension of the file's name gives its type (else TypeOfFile sniffs).
bool IsTypeKnownByName(const std::filesystem::path& path);

// The sniffing alone, without the file name.
FileType SniffUnknownType(std::string_view bytes);

} // namespace NavmarkBrowser
