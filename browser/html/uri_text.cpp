#include "browser/html/uri_text.h"

#include "browser/html/parsed_html.h"

#include <array>
#include <uriparser/Uri.h>

namespace NavmarkBrowser {

namespace {

// Owns the members of one parsed or resolved address.
class UriOwner {
public:
    UriOwner() = default;
    UriOwner(const UriOwner&) = delete;
    UriOwner& operator=(const UriOwner&) = delete;
    ~UriOwner() {
        if (m_bFilled) {
            uriFreeUriMembersA(&m_uri);
        }
    }

    // Parses text, which must outlive the owner (the parts point into it).
    bool Parse(const std::string& strText) {
        const char* pszError = nullptr;
        m_bFilled = uriParseSingleUriA(&m_uri, strText.c_str(), &pszError) == URI_SUCCESS;
        return m_bFilled;
    }

    bool Resolve(const UriOwner& reference, const UriOwner& base) {
        m_bFilled = uriAddBaseUriA(&m_uri, &reference.m_uri, &base.m_uri) == URI_SUCCESS;
        return m_bFilled;
    }

    UriUriA& Uri() { return m_uri; }
    const UriUriA& Uri() const { return m_uri; }

    std::optional<std::string> Text() const {
        int nRequired = 0;
        if (uriToStringCharsRequiredA(&m_uri, &nRequired) != URI_SUCCESS) {
            return std::nullopt;
        }
        std::string strText(static_cast<std::size_t>(nRequired) + 1, '\0');
        if (uriToStringA(strText.data(), &m_uri, nRequired + 1, nullptr) != URI_SUCCESS) {
            return std::nullopt;
        }
        strText.resize(static_cast<std::size_t>(nRequired));
        return strText;
    }

private:
    UriUriA m_uri{};
    bool m_bFilled = false;
};

std::string RangeText(const UriTextRangeA& range) {
    if (range.first == nullptr || range.afterLast == nullptr) {
        return {};
    }
    return std::string(range.first, range.afterLast);
}

bool IsSpecialScheme(std::string_view strScheme) {
    return strScheme == "http" || strScheme == "https" || strScheme == "ftp" || strScheme == "file";
}

// Percent-encodes what an address cannot hold as it stands, as the browser does with an
// attribute's value: blanks, controls, non-ASCII bytes of the UTF-8 text, a few symbols, and
// every "#" after the first.
std::string EncodedForAddress(std::string_view str) {
    static constexpr std::string_view kUnsafe = " \"<>\\^`{|}";
    static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string strEncoded;
    bool bFragment = false;
    for (const char ch : str) {
        const auto nByte = static_cast<unsigned char>(ch);
        const bool bSecondHash = ch == '#' && bFragment;
        if (nByte < 0x21 || nByte >= 0x7F || kUnsafe.find(ch) != std::string_view::npos ||
            bSecondHash) {
            strEncoded += '%';
            strEncoded += kHex[nByte >> 4];
            strEncoded += kHex[nByte & 0x0F];
        } else {
            strEncoded += ch;
        }
        bFragment = bFragment || ch == '#';
    }
    return strEncoded;
}

// "/" as the path of an address that names a web or file host and no path.
std::string WithRootPath(const std::string& strAddress) {
    UriOwner uri;
    if (!uri.Parse(strAddress) || uri.Uri().pathHead != nullptr ||
        uri.Uri().hostText.first == nullptr ||
        !IsSpecialScheme(AsciiLower(RangeText(uri.Uri().scheme)))) {
        return strAddress;
    }
    const char* pszRest = uri.Uri().query.first != nullptr ? uri.Uri().query.first - 1
                          : uri.Uri().fragment.first != nullptr
                              ? uri.Uri().fragment.first - 1
                              : strAddress.c_str() + strAddress.size();
    const auto nAt = static_cast<std::size_t>(pszRest - strAddress.c_str());
    return strAddress.substr(0, nAt) + "/" + strAddress.substr(nAt);
}

} // namespace

std::optional<std::string> ResolveAddress(std::string_view strBase, std::string_view strReference) {
    const std::string strBaseText(strBase);
    const std::string strReferenceText = EncodedForAddress(TrimAsciiWhitespace(strReference));
    UriOwner base;
    UriOwner reference;
    UriOwner resolved;
    if (!base.Parse(strBaseText) || !reference.Parse(strReferenceText) ||
        !resolved.Resolve(reference, base) ||
        uriNormalizeSyntaxExA(&resolved.Uri(), URI_NORMALIZE_SCHEME | URI_NORMALIZE_HOST) !=
            URI_SUCCESS) {
        return std::nullopt;
    }
    const auto optText = resolved.Text();
    if (!optText) {
        return std::nullopt;
    }
    return WithRootPath(*optText);
}

std::string FileAddressOf(const std::filesystem::path& pathAbsolute) {
    const std::string strPath = pathAbsolute.string();
    std::string strAddress(8 + 3 * strPath.size() + 1, '\0');
    if (uriUnixFilenameToUriStringA(strPath.c_str(), strAddress.data()) != URI_SUCCESS) {
        return "file://" + strPath;
    }
    strAddress.resize(strAddress.find('\0'));
    return strAddress;
}

std::optional<AddressParts> SplitAddress(std::string_view strAddress) {
    const std::string strText(strAddress);
    UriOwner uri;
    if (!uri.Parse(strText) || uri.Uri().scheme.first == nullptr) {
        return std::nullopt;
    }
    AddressParts parts;
    parts.strScheme = AsciiLower(RangeText(uri.Uri().scheme));
    parts.strHost = AsciiLower(RangeText(uri.Uri().hostText));
    for (const UriPathSegmentA* pSegment = uri.Uri().pathHead; pSegment != nullptr;
         pSegment = pSegment->next) {
        std::string strSegment = RangeText(pSegment->text);
        const char* pszEnd = uriUnescapeInPlaceExA(strSegment.data(), URI_FALSE, URI_BR_DONT_TOUCH);
        strSegment.resize(static_cast<std::size_t>(pszEnd - strSegment.data()));
        parts.vecSegments.push_back(std::move(strSegment));
    }
    return parts;
}

std::string_view WithoutFragment(std::string_view strAddress) {
    return strAddress.substr(0, strAddress.find('#'));
}

} // namespace NavmarkBrowser
