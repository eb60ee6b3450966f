// The Encoding Standard's tables, written into the build from its data files: every label with
// the encoding it names, and the indexes that map a pointer to a code point.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace NavmarkBrowser::EncodingTables {

struct Label {
    std::string_view strLabel;    // lower case, as browsers match it
    std::string_view strEncoding; // the encoding's name
};

struct IndexEntry {
    std::uint32_t nPointer;
    char32_t cp;
};

struct NamedIndex {
    std::string_view strName;            // "jis0208", "big5", "windows-1252", ...
    std::span<const IndexEntry> entries; // ascending pointers
};

std::span<const Label> Labels();
std::span<const NamedIndex> Indexes();

} // namespace NavmarkBrowser::EncodingTables
