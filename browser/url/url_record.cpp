#include "browser/url/url_record.h"

#include "browser/text/ascii.h"
#include "browser/url/percent_encoding.h"
#include "browser/url/url_host.h"

#include <algorithm>
#include <array>
#include <utf8.h>

namespace NavmarkBrowser {

namespace {

struct SpecialScheme {
    std::string_view strName;
    std::optional<std::uint16_t> optDefaultPort;
};

constexpr std::array<SpecialScheme, 6> kSpecialSchemes{
    {{"ftp", 21}, {"file", std::nullopt}, {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}}};

const SpecialScheme* FindSpecial(std::string_view strScheme) {
    const auto it =
        std::find_if(kSpecialSchemes.begin(), kSpecialSchemes.end(),
                     [&](const SpecialScheme& scheme) { return scheme.strName == strScheme; });
    return it == kSpecialSchemes.end() ? nullptr : &*it;
}

bool IsAsciiAlpha(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(int c) {
    return c >= '0' && c <= '9';
}

bool EqualsNoCase(std::string_view str, std::string_view strLower) {
    return str.size() == strLower.size() &&
           std::equal(str.begin(), str.end(), strLower.begin(),
                      [](char a, char b) { return AsciiLowerChar(a) == b; });
}

bool IsWindowsDriveLetter(std::string_view str) {
    return str.size() == 2 && IsAsciiAlpha(str[0]) && (str[1] == ':' || str[1] == '|');
}

bool IsNormalizedWindowsDriveLetter(std::string_view str) {
    return IsWindowsDriveLetter(str) && str[1] == ':';
}

bool StartsWithWindowsDriveLetter(std::string_view str) {
    return str.size() >= 2 && IsWindowsDriveLetter(str.substr(0, 2)) &&
           (str.size() == 2 || std::string_view("/\\?#").find(str[2]) != std::string_view::npos);
}

bool IsSingleDot(std::string_view str) {
    return str == "." || EqualsNoCase(str, "%2e");
}

bool IsDoubleDot(std::string_view str) {
    return str == ".." || EqualsNoCase(str, ".%2e") || EqualsNoCase(str, "%2e.") ||
           EqualsNoCase(str, "%2e%2e");
}

void ShortenPath(UrlRecord& url) {
    if (url.strScheme == "file" && url.vecPath.size() == 1 &&
        IsNormalizedWindowsDriveLetter(url.vecPath.front())) {
        return;
    }
    if (!url.vecPath.empty()) {
        url.vecPath.pop_back();
    }
}

// The text as the parser reads it: ill-formed UTF-8 replaced, leading and trailing controls and
// spaces removed, tabs and line breaks dropped.
std::string CleanedInput(std::string_view strInput) {
    // Well-formed text (nearly every address) is taken as it is, without the replacing pass.
    std::string strText = utf8::find_invalid(strInput.begin(), strInput.end()) == strInput.end()
                              ? std::string(strInput)
                              : utf8::replace_invalid(std::string(strInput));
    const auto fnIsControlOrSpace = [](char ch) { return static_cast<unsigned char>(ch) <= 0x20; };
    const auto itFirst = std::find_if_not(strText.begin(), strText.end(), fnIsControlOrSpace);
    const auto itLast =
        std::find_if_not(strText.rbegin(), std::make_reverse_iterator(itFirst), fnIsControlOrSpace)
            .base();
    std::string strCleaned;
    strCleaned.reserve(static_cast<std::size_t>(itLast - itFirst));
    std::copy_if(itFirst, itLast, std::back_inserter(strCleaned),
                 [](char ch) { return ch != '\t' && ch != '\n' && ch != '\r'; });
    return strCleaned;
}

enum class State {
    SchemeStart,
    Scheme,
    NoScheme,
    SpecialRelativeOrAuthority,
    PathOrAuthority,
    Relative,
    RelativeSlash,
    SpecialAuthoritySlashes,
    SpecialAuthorityIgnoreSlashes,
    Authority,
    Host,
    Port,
    File,
    FileSlash,
    FileHost,
    PathStart,
    Path,
    OpaquePath,
    Query,
    Fragment,
};

constexpr int kEof = -1;

// One run of the parser's state machine over the cleaned text.
class UrlParser {
public:
    UrlParser(std::string strInput, const UrlRecord* pBase, const QueryEncoder* pEncoder)
        : m_strInput(std::move(strInput)), m_pBase(pBase), m_pEncoder(pEncoder) {}

    std::optional<UrlRecord> Run() {
        for (m_nPointer = 0;; ++m_nPointer) {
            const int c = At(m_nPointer);
            if (!Step(c)) {
                return std::nullopt;
            }
            if (c == kEof && m_nPointer >= Size()) {
                return std::move(m_url);
            }
        }
    }

private:
    std::ptrdiff_t Size() const { return static_cast<std::ptrdiff_t>(m_strInput.size()); }

    int At(std::ptrdiff_t n) const {
        return n >= 0 && n < Size()
                   ? static_cast<unsigned char>(m_strInput[static_cast<std::size_t>(n)])
                   : kEof;
    }

    bool RemainingStartsWith(char ch) const { return At(m_nPointer + 1) == ch; }

    std::string_view FromPointer() const {
        return std::string_view(m_strInput)
            .substr(static_cast<std::size_t>(std::max<std::ptrdiff_t>(m_nPointer, 0)));
    }

    bool Special() const { return FindSpecial(m_url.strScheme) != nullptr; }
    bool SpecialSlash(int c) const { return Special() && c == '\\'; }
    bool BaseIsFile() const { return m_pBase != nullptr && m_pBase->strScheme == "file"; }

    void Back() { --m_nPointer; }

    void StartQuery() {
        m_url.optQuery = std::string();
        m_state = State::Query;
    }

    void StartFragment() {
        m_url.optFragment = std::string();
        m_state = State::Fragment;
    }

    void TakeBase(bool bWithQuery) {
        m_url.strUsername = m_pBase->strUsername;
        m_url.strPassword = m_pBase->strPassword;
        m_url.optHost = m_pBase->optHost;
        m_url.optPort = m_pBase->optPort;
        m_url.vecPath = m_pBase->vecPath;
        if (bWithQuery) {
            m_url.optQuery = m_pBase->optQuery;
        }
    }

    // Handles one code unit (or the end); false on failure.
    bool Step(int c) {
        switch (m_state) {
        case State::SchemeStart:
            if (IsAsciiAlpha(c)) {
                m_strBuffer += AsciiLowerChar(static_cast<char>(c));
                m_state = State::Scheme;
            } else {
                m_state = State::NoScheme;
                Back();
            }
            return true;
        case State::Scheme:
            if (IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.') {
                m_strBuffer += AsciiLowerChar(static_cast<char>(c));
            } else if (c == ':') {
                m_url.strScheme = std::move(m_strBuffer);
                m_strBuffer.clear();
                if (m_url.strScheme == "file") {
                    m_state = State::File;
                } else if (Special() && m_pBase != nullptr &&
                           m_pBase->strScheme == m_url.strScheme) {
                    m_state = State::SpecialRelativeOrAuthority;
                } else if (Special()) {
                    m_state = State::SpecialAuthoritySlashes;
                } else if (RemainingStartsWith('/')) {
                    m_state = State::PathOrAuthority;
                    ++m_nPointer;
                } else {
                    m_url.bOpaquePath = true;
                    m_state = State::OpaquePath;
                }
            } else {
                m_strBuffer.clear();
                m_state = State::NoScheme;
                m_nPointer = -1;
            }
            return true;
        case State::NoScheme:
            if (m_pBase == nullptr || (m_pBase->bOpaquePath && c != '#')) {
                return false;
            }
            if (m_pBase->bOpaquePath) {
                m_url.strScheme = m_pBase->strScheme;
                m_url.bOpaquePath = true;
                m_url.strOpaquePath = m_pBase->strOpaquePath;
                m_url.optQuery = m_pBase->optQuery;
                StartFragment();
            } else {
                m_state = m_pBase->strScheme != "file" ? State::Relative : State::File;
                Back();
            }
            return true;
        case State::SpecialRelativeOrAuthority:
            if (c == '/' && RemainingStartsWith('/')) {
                m_state = State::SpecialAuthorityIgnoreSlashes;
                ++m_nPointer;
            } else {
                m_state = State::Relative;
                Back();
            }
            return true;
        case State::PathOrAuthority:
            if (c == '/') {
                m_state = State::Authority;
            } else {
                m_state = State::Path;
                Back();
            }
            return true;
        case State::Relative:
            m_url.strScheme = m_pBase->strScheme;
            if (c == '/' || SpecialSlash(c)) {
                m_state = State::RelativeSlash;
            } else {
                TakeBase(true);
                if (c == '?') {
                    StartQuery();
                } else if (c == '#') {
                    StartFragment();
                } else if (c != kEof) {
                    m_url.optQuery.reset();
                    ShortenPath(m_url);
                    m_state = State::Path;
                    Back();
                }
            }
            return true;
        case State::RelativeSlash:
            if (Special() && (c == '/' || c == '\\')) {
                m_state = State::SpecialAuthorityIgnoreSlashes;
            } else if (c == '/') {
                m_state = State::Authority;
            } else {
                m_url.strUsername = m_pBase->strUsername;
                m_url.strPassword = m_pBase->strPassword;
                m_url.optHost = m_pBase->optHost;
                m_url.optPort = m_pBase->optPort;
                m_state = State::Path;
                Back();
            }
            return true;
        case State::SpecialAuthoritySlashes:
            m_state = State::SpecialAuthorityIgnoreSlashes;
            if (c == '/' && RemainingStartsWith('/')) {
                ++m_nPointer;
            } else {
                Back();
            }
            return true;
        case State::SpecialAuthorityIgnoreSlashes:
            if (c != '/' && c != '\\') {
                m_state = State::Authority;
                Back();
            }
            return true;
        case State::Authority:
            return Authority(c);
        case State::Host:
            return Host(c);
        case State::Port:
            return Port(c);
        case State::File:
            File(c);
            return true;
        case State::FileSlash:
            if (c == '/' || c == '\\') {
                m_state = State::FileHost;
            } else {
                if (BaseIsFile()) {
                    m_url.optHost = m_pBase->optHost;
                    if (!StartsWithWindowsDriveLetter(FromPointer()) && !m_pBase->vecPath.empty() &&
                        IsNormalizedWindowsDriveLetter(m_pBase->vecPath.front())) {
                        m_url.vecPath.push_back(m_pBase->vecPath.front());
                    }
                }
                m_state = State::Path;
                Back();
            }
            return true;
        case State::FileHost:
            return FileHost(c);
        case State::PathStart:
            if (Special()) {
                m_state = State::Path;
                if (c != '/' && c != '\\') {
                    Back();
                }
            } else if (c == '?') {
                StartQuery();
            } else if (c == '#') {
                StartFragment();
            } else if (c != kEof) {
                m_state = State::Path;
                if (c != '/') {
                    Back();
                }
            }
            return true;
        case State::Path:
            Path(c);
            return true;
        case State::OpaquePath:
            if (c == '?') {
                StartQuery();
            } else if (c == '#') {
                StartFragment();
            } else if (c == ' ') {
                const int nNext = At(m_nPointer + 1);
                m_url.strOpaquePath += nNext == '?' || nNext == '#' ? "%20" : " ";
            } else if (c != kEof) {
                AppendPercentEncoded(m_url.strOpaquePath, static_cast<char>(c),
                                     PercentEncodeSet::C0Control);
            }
            return true;
        case State::Query:
            if (c == kEof || c == '#') {
                const PercentEncodeSet set =
                    Special() ? PercentEncodeSet::SpecialQuery : PercentEncodeSet::Query;
                const bool bPageEncoding = m_pEncoder != nullptr && Special() &&
                                           m_url.strScheme != "ws" && m_url.strScheme != "wss";
                *m_url.optQuery += bPageEncoding ? (*m_pEncoder)(m_strBuffer, set)
                                                 : PercentEncoded(m_strBuffer, set);
                m_strBuffer.clear();
                if (c == '#') {
                    StartFragment();
                }
            } else {
                m_strBuffer += static_cast<char>(c);
            }
            return true;
        case State::Fragment:
            if (c != kEof) {
                AppendPercentEncoded(*m_url.optFragment, static_cast<char>(c),
                                     PercentEncodeSet::Fragment);
            }
            return true;
        }
        return false;
    }

    bool Authority(int c) {
        if (c == '@') {
            if (m_bAtSignSeen) {
                m_strBuffer.insert(0, "%40");
            }
            m_bAtSignSeen = true;
            for (const char ch : m_strBuffer) {
                if (ch == ':' && !m_bPasswordTokenSeen) {
                    m_bPasswordTokenSeen = true;
                    continue;
                }
                AppendPercentEncoded(m_bPasswordTokenSeen ? m_url.strPassword : m_url.strUsername,
                                     ch, PercentEncodeSet::Userinfo);
            }
            m_strBuffer.clear();
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || SpecialSlash(c)) {
            if (m_bAtSignSeen && m_strBuffer.empty()) {
                return false;
            }
            m_nPointer -= static_cast<std::ptrdiff_t>(m_strBuffer.size()) + 1;
            m_strBuffer.clear();
            m_state = State::Host;
        } else {
            m_strBuffer += static_cast<char>(c);
        }
        return true;
    }

    // The buffer as the host, then the next state; false when it is no host.
    bool TakeHost(State next) {
        m_url.optHost = ParseHost(m_strBuffer, !Special());
        m_strBuffer.clear();
        m_state = next;
        return m_url.optHost.has_value();
    }

    bool Host(int c) {
        if (c == ':' && !m_bInsideBrackets) {
            return !m_strBuffer.empty() && TakeHost(State::Port);
        }
        if (c == kEof || c == '/' || c == '?' || c == '#' || SpecialSlash(c)) {
            Back();
            return !(Special() && m_strBuffer.empty()) && TakeHost(State::PathStart);
        }
        if (c == '[') {
            m_bInsideBrackets = true;
        } else if (c == ']') {
            m_bInsideBrackets = false;
        }
        m_strBuffer += static_cast<char>(c);
        return true;
    }

    bool Port(int c) {
        if (IsAsciiDigit(c)) {
            m_strBuffer += static_cast<char>(c);
            return true;
        }
        if (c != kEof && c != '/' && c != '?' && c != '#' && !SpecialSlash(c)) {
            return false;
        }
        if (!m_strBuffer.empty()) {
            unsigned long nPort = 0;
            for (const char ch : m_strBuffer) {
                nPort = nPort * 10 + static_cast<unsigned long>(ch - '0');
                if (nPort > 65535) {
                    return false;
                }
            }
            const SpecialScheme* pSpecial = FindSpecial(m_url.strScheme);
            if (pSpecial != nullptr && pSpecial->optDefaultPort == nPort) {
                m_url.optPort.reset();
            } else {
                m_url.optPort = static_cast<std::uint16_t>(nPort);
            }
            m_strBuffer.clear();
        }
        m_state = State::PathStart;
        Back();
        return true;
    }

    void File(int c) {
        m_url.strScheme = "file";
        m_url.optHost = std::string();
        if (c == '/' || c == '\\') {
            m_state = State::FileSlash;
        } else if (BaseIsFile()) {
            m_url.optHost = m_pBase->optHost;
            m_url.vecPath = m_pBase->vecPath;
            m_url.optQuery = m_pBase->optQuery;
            if (c == '?') {
                StartQuery();
            } else if (c == '#') {
                StartFragment();
            } else if (c != kEof) {
                m_url.optQuery.reset();
                if (!StartsWithWindowsDriveLetter(FromPointer())) {
                    ShortenPath(m_url);
                } else {
                    m_url.vecPath.clear();
                }
                m_state = State::Path;
                Back();
            }
        } else {
            m_state = State::Path;
            Back();
        }
    }

    bool FileHost(int c) {
        if (c != kEof && c != '/' && c != '\\' && c != '?' && c != '#') {
            m_strBuffer += static_cast<char>(c);
            return true;
        }
        Back();
        if (IsWindowsDriveLetter(m_strBuffer)) {
            m_state = State::Path; // the buffer is the path's first segment
            return true;
        }
        if (m_strBuffer.empty()) {
            m_url.optHost = std::string();
        } else {
            m_url.optHost = ParseHost(m_strBuffer, false);
            if (!m_url.optHost) {
                return false;
            }
            if (*m_url.optHost == "localhost") {
                m_url.optHost = std::string();
            }
            m_strBuffer.clear();
        }
        m_state = State::PathStart;
        return true;
    }

    void Path(int c) {
        const bool bSlash = c == '/' || SpecialSlash(c);
        if (!(c == kEof || bSlash || c == '?' || c == '#')) {
            AppendPercentEncoded(m_strBuffer, static_cast<char>(c), PercentEncodeSet::Path);
            return;
        }
        if (IsDoubleDot(m_strBuffer)) {
            ShortenPath(m_url);
            if (!bSlash) {
                m_url.vecPath.emplace_back();
            }
        } else if (IsSingleDot(m_strBuffer)) {
            if (!bSlash) {
                m_url.vecPath.emplace_back();
            }
        } else {
            if (m_url.strScheme == "file" && m_url.vecPath.empty() &&
                IsWindowsDriveLetter(m_strBuffer)) {
                m_strBuffer[1] = ':';
            }
            m_url.vecPath.push_back(std::move(m_strBuffer));
        }
        m_strBuffer.clear();
        if (c == '?') {
            StartQuery();
        } else if (c == '#') {
            StartFragment();
        }
    }

    std::string m_strInput;
    const UrlRecord* m_pBase;
    const QueryEncoder* m_pEncoder;
    UrlRecord m_url;
    State m_state = State::SchemeStart;
    std::string m_strBuffer;
    std::ptrdiff_t m_nPointer = 0;
    bool m_bAtSignSeen = false;
    bool m_bInsideBrackets = false;
    bool m_bPasswordTokenSeen = false;
};

} // namespace

bool UrlRecord::IsSpecial() const {
    return FindSpecial(strScheme) != nullptr;
}

std::optional<UrlRecord> ParseUrl(std::string_view strInput, const UrlRecord* pBase,
                                  const QueryEncoder* pEncoder) {
    return UrlParser(CleanedInput(strInput), pBase, pEncoder).Run();
}

std::string SerializeUrl(const UrlRecord& url) {
    std::string strText = url.strScheme + ":";
    if (url.optHost) {
        strText += "//";
        if (!url.strUsername.empty() || !url.strPassword.empty()) {
            strText += url.strUsername;
            if (!url.strPassword.empty()) {
                strText += ":" + url.strPassword;
            }
            strText += "@";
        }
        strText += *url.optHost;
        if (url.optPort) {
            strText += ":" + std::to_string(*url.optPort);
        }
    }
    if (url.bOpaquePath) {
        strText += url.strOpaquePath;
    } else {
        if (!url.optHost && url.vecPath.size() > 1 && url.vecPath.front().empty()) {
            strText += "/.";
        }
        for (const std::string& strSegment : url.vecPath) {
            strText += "/" + strSegment;
        }
    }
    if (url.optQuery) {
        strText += "?" + *url.optQuery;
    }
    if (url.optFragment) {
        strText += "#" + *url.optFragment;
    }
    return strText;
}

} // namespace NavmarkBrowser
