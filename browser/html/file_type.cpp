#include "browser/html/file_type.h"

#include "browser/html/parsed_html.h"

#include <array>
#include <optional>

namespace NavmarkBrowser {

namespace {

constexpr std::size_t kSniffBytes = 1445;

struct ExtensionType {
    std::string_view strExtension;
    FileType type;
};

// The extensions whose type browsers know without looking into the file.
constexpr std::array kExtensions{
    ExtensionType{".html", FileType::Html},  ExtensionType{".htm", FileType::Html},
    ExtensionType{".shtml", FileType::Html}, ExtensionType{".shtm", FileType::Html},
    ExtensionType{".xhtml", FileType::Html}, ExtensionType{".xht", FileType::Html},
    ExtensionType{".txt", FileType::Text},   ExtensionType{".text", FileType::Text},
    ExtensionType{".css", FileType::Text},   ExtensionType{".js", FileType::Text},
    ExtensionType{".mjs", FileType::Text},   ExtensionType{".json", FileType::Text},
    ExtensionType{".xml", FileType::Text},   ExtensionType{".csv", FileType::Text},
    ExtensionType{".png", FileType::Other},  ExtensionType{".gif", FileType::Other},
    ExtensionType{".jpg", FileType::Other},  ExtensionType{".jpeg", FileType::Other},
    ExtensionType{".webp", FileType::Other}, ExtensionType{".ico", FileType::Other},
    ExtensionType{".bmp", FileType::Other},  ExtensionType{".svg", FileType::Other},
    ExtensionType{".pdf", FileType::Other},  ExtensionType{".zip", FileType::Other},
    ExtensionType{".gz", FileType::Other},   ExtensionType{".tar", FileType::Other},
    ExtensionType{".mp3", FileType::Other},  ExtensionType{".mp4", FileType::Other},
    ExtensionType{".ogg", FileType::Other},  ExtensionType{".wav", FileType::Other},
    ExtensionType{".webm", FileType::Other}, ExtensionType{".wasm", FileType::Other},
    ExtensionType{".php", FileType::Other},
};

// Only the last extension counts, in any case: "PAGE.HTML" is found as ".html" and "a.tar.gz" as
// ".gz". A file named just ".html" has no extension for std::filesystem, so it gives null and is
// sniffed.
std::optional<FileType> TypeOfExtension(const std::filesystem::path& path) {
    const std::string strExtension = AsciiLower(path.extension().string());
    for (const ExtensionType& known : kExtensions) {
        if (known.strExtension == strExtension) {
            return known.type;
        }
    }
    return std::nullopt;
}

bool IsBinaryDataByte(unsigned char nByte) {
    // The gaps leave out the control bytes that text does use: tab, line feed, form feed, carriage
    // return and escape (0x1B).
    return nByte <= 0x08 || nByte == 0x0B || (nByte >= 0x0E && nByte <= 0x1A) ||
           (nByte >= 0x1C && nByte <= 0x1F);
}

} // namespace

FileType SniffUnknownType(std::string_view bytes) {
    bytes = bytes.substr(0, kSniffBytes);
    // Must come before the byte loop: UTF-16 text is full of zero bytes ("A" is 41 00 in
    // little-endian order), which would count as binary.
    if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE") ||
        bytes.starts_with("\xEF\xBB\xBF")) {
        return FileType::Text;
    }
    for (const char ch : bytes) {
        // Without the cast, a byte such as 0xE9 would be negative where char is signed, and the
        // conversion should stay explicit.
        if (IsBinaryDataByte(static_cast<unsigned char>(ch))) {
            return FileType::Other;
        }
    }
    // An empty file also ends here, as text.
    return FileType::Text;
}

bool IsTypeKnownByName(const std::filesystem::path& path) {
    return TypeOfExtension(path).has_value();
}

FileType TypeOfFile(const std::filesystem::path& path, std::string_view bytes) {
    return TypeOfExtension(path).value_or(SniffUnknownType(bytes));
}

} // namespace NavmarkBrowser
