/*
 * Turns references and file paths into serialised addresses, and addresses into decoded parts,
 * with ParseUrl doing the parsing. A resolver parses its base once and keeps it with the encoding
 * for later Resolve calls; ResolveAddress builds a temporary one for a single reference.
 */
#include "browser/html/uri_text.h"

#include "browser/html/percent_encoding.h"
#include "browser/html/query_encoding.h"
#include "browser/html/url_record.h"

namespace NavmarkBrowser {

std::optional<std::string> ResolveAddress(std::string_view strBase, std::string_view strReference,
                                          const std::string& strEncoding) {
    return AddressResolver(strBase, strEncoding).Resolve(strReference);
}

AddressResolver::AddressResolver(std::string_view strBase, std::string strEncoding)
    : m_strEncoding(std::move(strEncoding)) {
    // A base that does not parse leaves m_pBase null, and Resolve then returns null even for an
    // absolute reference.
    if (auto optBase = ParseUrl(strBase)) {
        m_pBase = std::make_unique<const UrlRecord>(std::move(*optBase));
    }
}

// A moved-from resolver has no base left, so its Resolve returns null.
AddressResolver::AddressResolver(AddressResolver&&) noexcept = default;
AddressResolver& AddressResolver::operator=(AddressResolver&&) noexcept = default;
AddressResolver::~AddressResolver() = default;

std::optional<std::string> AddressResolver::Resolve(std::string_view strReference) const {
    if (!m_pBase) {
        return std::nullopt;
    }
    const std::string& strEncoding = m_strEncoding;
    const QueryEncoder fnEncoder = [&strEncoding](std::string_view strUtf8, PercentEncodeSet set) {
        return QueryInEncoding(strUtf8, strEncoding, set);
    };
    const auto optResolved = ParseUrl(strReference, m_pBase.get(), &fnEncoder);
    if (!optResolved) {
        return std::nullopt;
    }
    return SerializeUrl(*optResolved);
}

std::string FileAddressOf(const std::filesystem::path& pathAbsolute) {
    // The bytes that the address parser would read as something else than a file name's.
    std::string strPath;
    for (const char ch : pathAbsolute.string()) {
        switch (ch) {
        case '%':
            strPath += "%25";
            break;
        case '?':
            strPath += "%3F";
            break;
        case '#':
            strPath += "%23";
            break;
        case '\\':
            strPath += "%5C";
            break;
        default:
            strPath += ch;
        }
    }
    const auto optUrl = ParseUrl("file://" + strPath);
    return optUrl ? SerializeUrl(*optUrl) : "file://" + strPath;
}

std::optional<AddressParts> SplitAddress(std::string_view strAddress) {
    const auto optUrl = ParseUrl(strAddress);
    if (!optUrl) {
        return std::nullopt;
    }
    AddressParts parts;
    parts.strScheme = optUrl->strScheme;
    parts.strHost = optUrl->optHost.value_or(std::string());
    // An opaque path becomes a single segment: "about:blank" gives "blank".
    if (optUrl->bOpaquePath) {
        parts.vecSegments.push_back(PercentDecoded(optUrl->strOpaquePath));
    }
    for (const std::string& strSegment : optUrl->vecPath) {
        parts.vecSegments.push_back(PercentDecoded(strSegment));
    }
    return parts;
}

// Without a "#", find returns npos and substr keeps the whole text. The result views the caller's
// characters, which must outlive it.
std::string_view WithoutFragment(std::string_view strAddress) {
    return strAddress.substr(0, strAddress.find('#'));
}

} // namespace NavmarkBrowser
