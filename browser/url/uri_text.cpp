#include "browser/url/uri_text.h"

#include "browser/url/percent_encoding.h"
#include "browser/url/query_encoding.h"
#include "browser/url/url_record.h"

#include <algorithm>
#include <array>

namespace NavmarkBrowser {

namespace {

// Looked up in a table of the 256 byte values: every byte of every link passes this test.
constexpr std::array<bool, 256> kPlainPathBytes = [] {
    std::array<bool, 256> arrPlain{};
    for (int n = 0; n < 256; ++n) {
        const auto ch = static_cast<char>(n);
        arrPlain[static_cast<std::size_t>(n)] =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
            ch == '-' || ch == '_' || ch == '.' || ch == '~' || ch == '/';
    }
    return arrPlain;
}();

bool IsPlainPathByte(char ch) {
    return kPlainPathBytes[static_cast<unsigned char>(ch)];
}

// Whether the address parser, reading the reference against a base with a host, only replaces
// the base's last path segment by the reference's segments: a path that does not start with
// "/", written in letters, digits, "-", "_", ".", "~" and "/" (nothing the parser strips,
// encodes or reads as a scheme, a query, a fragment or a Windows drive letter), and no segment
// "." or "..".
bool IsPlainRelativePath(std::string_view strReference) {
    if (strReference.empty() || strReference.front() == '/' ||
        !std::all_of(strReference.begin(), strReference.end(),
                     [](char ch) { return IsPlainPathByte(ch); })) {
        return false;
    }
    while (true) {
        const std::size_t nSlash = strReference.find('/');
        const std::string_view strSegment = strReference.substr(0, nSlash);
        if (strSegment == "." || strSegment == "..") {
            return false;
        }
        if (nSlash == std::string_view::npos) {
            return true;
        }
        strReference.remove_prefix(nSlash + 1);
    }
}

bool IsLowerAlnum(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// The length of the scheme and "://" of an address that starts with http:// or https://, or 0.
std::size_t WebSchemeLength(std::string_view strAddress) {
    for (const std::string_view strScheme : {"http://", "https://"}) {
        if (strAddress.starts_with(strScheme)) {
            return strScheme.size();
        }
    }
    return 0;
}

// Whether the address parser gives back an absolute http or https address as it is written (a
// "/" added where it has no path): scheme and host in lower case, the host labels of letters,
// digits and single hyphens between them, the last label starting with a letter (so no IPv4
// address and no punycode), no user, port, query or fragment, and a path of plain bytes
// without empty, "." or ".." segments.
bool IsPlainWebAddress(std::string_view strAddress) {
    const std::size_t nScheme = WebSchemeLength(strAddress);
    if (nScheme == 0) {
        return false;
    }
    const std::string_view strRest = strAddress.substr(nScheme);
    const std::size_t nPath = std::min(strRest.find('/'), strRest.size());
    std::string_view strHost = strRest.substr(0, nPath);
    char chLabelStart = 0;
    for (;;) {
        const std::size_t nDot = std::min(strHost.find('.'), strHost.size());
        const std::string_view strLabel = strHost.substr(0, nDot);
        if (strLabel.empty() || !IsLowerAlnum(strLabel.front()) || !IsLowerAlnum(strLabel.back()) ||
            strLabel.find("--") != std::string_view::npos ||
            !std::all_of(strLabel.begin(), strLabel.end(),
                         [](char ch) { return IsLowerAlnum(ch) || ch == '-'; })) {
            return false;
        }
        chLabelStart = strLabel.front();
        if (nDot == strHost.size()) {
            break;
        }
        strHost.remove_prefix(nDot + 1);
    }
    if (chLabelStart < 'a' || chLabelStart > 'z') {
        return false;
    }
    std::string_view strPath = strRest.substr(nPath);
    if (strPath.empty()) {
        return true;
    }
    if (!std::all_of(strPath.begin(), strPath.end(), [](char ch) { return IsPlainPathByte(ch); })) {
        return false;
    }
    strPath.remove_prefix(1); // the "/" after the host
    for (;;) {
        const std::size_t nSlash = std::min(strPath.find('/'), strPath.size());
        const std::string_view strSegment = strPath.substr(0, nSlash);
        if ((strSegment.empty() && nSlash < strPath.size()) || strSegment == "." ||
            strSegment == "..") {
            return false;
        }
        if (nSlash == strPath.size()) {
            return true;
        }
        strPath.remove_prefix(nSlash + 1);
    }
}

bool IsDriveLetter(const std::string& strSegment) {
    return strSegment.size() == 2 &&
           ((strSegment[0] >= 'a' && strSegment[0] <= 'z') ||
            (strSegment[0] >= 'A' && strSegment[0] <= 'Z')) &&
           (strSegment[1] == ':' || strSegment[1] == '|');
}

// The serialised base without its last path segment, query and fragment, where a plain
// relative path resolves by appending "/" and the path to it: a special base with a host and a
// path, and no Windows drive letter in it (a file address keeps its drive).
std::optional<std::string> DirectoryOf(const UrlRecord& base) {
    if (!base.IsSpecial() || !base.optHost || base.bOpaquePath || base.vecPath.empty() ||
        std::any_of(base.vecPath.begin(), base.vecPath.end(), IsDriveLetter)) {
        return std::nullopt;
    }
    UrlRecord directory = base;
    directory.vecPath.pop_back();
    directory.optQuery.reset();
    directory.optFragment.reset();
    return SerializeUrl(directory);
}

} // namespace

std::optional<std::string> ResolveAddress(std::string_view strBase, std::string_view strReference,
                                          const std::string& strEncoding) {
    return AddressResolver(strBase, strEncoding).Resolve(strReference);
}

AddressResolver::AddressResolver(std::string_view strBase, std::string strEncoding)
    : m_strEncoding(std::move(strEncoding)) {
    if (auto optBase = ParseUrl(strBase)) {
        m_pBase = std::make_unique<const UrlRecord>(std::move(*optBase));
        m_optDirectory = DirectoryOf(*m_pBase);
    }
}

AddressResolver::AddressResolver(AddressResolver&&) noexcept = default;
AddressResolver& AddressResolver::operator=(AddressResolver&&) noexcept = default;
AddressResolver::~AddressResolver() = default;

std::optional<std::string> AddressResolver::Resolve(std::string_view strReference) const {
    if (!m_pBase) {
        return std::nullopt;
    }
    // Most links of a page are such paths: they resolve without a parse of their own.
    if (m_optDirectory && IsPlainRelativePath(strReference)) {
        std::string strResolved;
        strResolved.reserve(m_optDirectory->size() + 1 + strReference.size());
        strResolved.append(*m_optDirectory).append("/").append(strReference);
        return strResolved;
    }
    // Absolute web addresses, the other common kind, often need no parse either.
    if (IsPlainWebAddress(strReference)) {
        std::string strResolved(strReference);
        if (strResolved.find('/', WebSchemeLength(strReference)) == std::string::npos) {
            strResolved += '/';
        }
        return strResolved;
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
    if (optUrl->bOpaquePath) {
        parts.vecSegments.push_back(PercentDecoded(optUrl->strOpaquePath));
    }
    for (const std::string& strSegment : optUrl->vecPath) {
        parts.vecSegments.push_back(PercentDecoded(strSegment));
    }
    return parts;
}

std::string_view WithoutFragment(std::string_view strAddress) {
    return strAddress.substr(0, strAddress.find('#'));
}

} // namespace NavmarkBrowser
