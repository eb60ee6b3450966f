// The source handed to gumbo, with the code points its input stream would turn into U+FFFD
// (controls other than NUL and the white space, and the noncharacters) written as stand-ins it
// keeps. A browser keeps these code points in the page's texts; RestoreShielded gives them back
// wherever text leaves the parser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace NavmarkBrowser {

// The stand-ins are private-use code points. The page's own code points among them, and the
// numeric character references that name them, are written after an escape code point, so
// that nothing the page holds reads back as a stand-in.
class ShieldedSource {
public:
    explicit ShieldedSource(std::string strUtf8);

    const std::string& Text() const { return m_strText; }
    // Where the character at nOffset of Text() (never inside a stand-in or an escape) stands in
    // the original source.
    std::size_t OriginalOffset(std::size_t nOffset) const;
    // The original source, byte for byte.
    std::string TakeOriginal() &&;

private:
    struct Growth {
        std::size_t nEnd;   // the offset in Text() just after a rewritten character
        std::size_t nTotal; // how many bytes Text() has gained up to there
    };

    std::string m_strText;
    std::vector<Growth> m_vecGrowth;
};

// Text that gumbo made from a ShieldedSource (a whole text node, attribute value or tag name),
// with the shielded code points back in place.
std::string RestoreShielded(std::string_view str);
// Whether str may hold a stand-in or an escape; RestoreShielded gives back any other text as it
// is.
bool HoldsShielded(std::string_view str);
// str as RestoreShielded gives it, without a copy where there is nothing to restore: str itself,
// or the restored text kept in strStorage.
std::string_view RestoredView(std::string_view str, std::string& strStorage);

} // namespace NavmarkBrowser
