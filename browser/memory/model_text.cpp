/*
 * Keeps an optional text in a single machine word. Zero means no text, an odd word holds a short
 * text itself, and any other word is the address of a heap block with a header and the characters.
 * Assign chooses one byte per character when all lie below U+0100, and whole OLECHARs otherwise.
 * The choice follows from the text alone, which lets operator== compare words or raw bytes. Each
 * block has one owner: copying duplicates it and reset frees it.
 */
#include "browser/memory/model_text.h"

#include "browser/text/char_blocks.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace NavmarkBrowser {

namespace {

// Blocks come from operator new[], aligned for any object: their addresses are even.
static_assert(alignof(std::max_align_t) >= 2);

// The bytes are left uninitialised, so callers must fill the header and all the characters before
// giving the block up to m_nWord.
std::unique_ptr<unsigned char[]> NewBlock(std::size_t nBytes) {
    return std::make_unique_for_overwrite<unsigned char[]>(nBytes);
}

// Whether every code unit lies below U+0100, tested four at a time.
bool AllBelow0100(WideStringView wstr) {
    std::size_t i = 0;
    // The bound keeps a group from reading past the end. Ten units take two groups and leave two
    // for the check below; a group that fails also stops the loop, and that check then finds the
    // offending unit.
    while (i + CharBlocks::kWideUnits <= wstr.size() &&
           CharBlocks::AllWideBelow0100(wstr.data() + i)) {
        i += CharBlocks::kWideUnits;
    }
    return std::all_of(wstr.begin() + static_cast<std::ptrdiff_t>(i), wstr.end(),
                       [](OLECHAR ch) { return ch < 0x100; });
}

} // namespace

ModelText ModelText::FromLatin1(std::string_view str) {
    ModelText text;
    // Each byte becomes the code unit of the same value, so UTF-8 input would not be decoded.
    text.AssignNarrow(str);
    return text;
}

ModelText::ModelText(const ModelText& other) {
    // Without a block the word is the entire text, so copying it is enough.
    if (!other.has_value() || other.IsInline()) {
        m_nWord = other.m_nWord;
        return;
    }
    const std::size_t nBytes = other.HeldBytes();
    auto pBlock = NewBlock(nBytes);
    std::memcpy(pBlock.get(), other.Block(), nBytes);
    m_nWord = reinterpret_cast<std::uintptr_t>(pBlock.release());
}

void ModelText::reset() noexcept {
    if (has_value() && !IsInline()) {
        // The block came from new[], so it is freed through the array form of unique_ptr. Zeroing
        // the word afterwards makes a second reset harmless.
        std::unique_ptr<unsigned char[]>(reinterpret_cast<unsigned char*>(m_nWord)).reset();
    }
    m_nWord = 0;
}

template <class Char>
void ModelText::AssignNarrow(std::basic_string_view<Char> str) {
    // The old text goes first, so str must not point into this text's own block, and a throw
    // further down leaves the text absent.
    reset();
    if (str.size() <= kInlineChars) {
        // The lowest bit marks the inline form, the length sits above it and the characters start
        // at bit 8. "AB" gives 0x424105: 5 is length 2 shifted up plus the mark. An empty text
        // gives 1, which keeps it distinct from an absent one.
        std::uintptr_t nWord = (static_cast<std::uintptr_t>(str.size()) << 1) | 1u;
        for (std::size_t i = 0; i < str.size(); ++i) {
            // Going through unsigned char stops a negative char from spreading its sign bits over
            // the rest of the word.
            nWord |= static_cast<std::uintptr_t>(static_cast<unsigned char>(str[i]))
                     << (8 * (i + 1));
        }
        m_nWord = nWord;
        return;
    }
    // Length and narrow flag share the 32-bit header, so a longer text would run into the flag.
    if (str.size() > kLengthMask) {
        throw std::length_error("a text of the page model is longer than 2 G characters");
    }
    auto pBlock = NewBlock(kHeaderBytes + str.size());
    const std::uint32_t nHeader = static_cast<std::uint32_t>(str.size()) | kNarrow;
    std::memcpy(pBlock.get(), &nHeader, kHeaderBytes);
    unsigned char* pChars = pBlock.get() + kHeaderBytes;
    if constexpr (sizeof(Char) == 1) {
        std::memcpy(pChars, str.data(), str.size());
    } else {
        std::size_t i = 0;
        // Narrowing drops the high byte, so wide input must have passed AllBelow0100. The last
        // units, fewer than a group, follow one by one.
        for (; i + CharBlocks::kWideUnits <= str.size(); i += CharBlocks::kWideUnits) {
            CharBlocks::Narrow4(str.data() + i, pChars + i);
        }
        std::transform(str.begin() + static_cast<std::ptrdiff_t>(i), str.end(), pChars + i,
                       [](Char ch) { return static_cast<unsigned char>(ch); });
    }
    m_nWord = reinterpret_cast<std::uintptr_t>(pBlock.release());
}

void ModelText::Assign(WideStringView wstr) {
    // A single unit from U+0100 up makes the whole text wide and puts it in a block, however short
    // it is.
    if (AllBelow0100(wstr)) {
        AssignNarrow(wstr);
        return;
    }
    reset();
    if (wstr.size() > kLengthMask) {
        throw std::length_error("a text of the page model is longer than 2 G characters");
    }
    auto pBlock = NewBlock(kHeaderBytes + wstr.size() * sizeof(OLECHAR));
    // kNarrow stays clear, which tells the readers that the characters are whole OLECHARs.
    const std::uint32_t nHeader = static_cast<std::uint32_t>(wstr.size());
    std::memcpy(pBlock.get(), &nHeader, kHeaderBytes);
    std::memcpy(pBlock.get() + kHeaderBytes, wstr.data(), wstr.size() * sizeof(OLECHAR));
    m_nWord = reinterpret_cast<std::uintptr_t>(pBlock.release());
}

std::uint32_t ModelText::Header() const noexcept {
    std::uint32_t nHeader = 0;
    // Valid for the block form alone, as the word is taken for an address.
    std::memcpy(&nHeader, Block(), kHeaderBytes);
    return nHeader;
}

std::size_t ModelText::HeldBytes() const noexcept {
    if (!has_value() || IsInline()) {
        return 0;
    }
    // Twenty narrow characters take kHeaderBytes + 20 bytes, twenty wide ones kHeaderBytes + 20 *
    // sizeof(OLECHAR).
    return kHeaderBytes + Length() * ((Header() & kNarrow) != 0 ? 1 : sizeof(OLECHAR));
}

void ModelText::CopyTo(OLECHAR* pTo) const noexcept {
    // The caller provides room for Length() units; no terminator is written.
    const std::size_t nLength = Length();
    if (IsInline()) {
        for (std::size_t i = 0; i < nLength; ++i) {
            pTo[i] = static_cast<OLECHAR>((m_nWord >> (8 * (i + 1))) & 0xFFu);
        }
        return;
    }
    const unsigned char* pChars = Block() + kHeaderBytes;
    if ((Header() & kNarrow) != 0) {
        std::size_t i = 0;
        for (; i + CharBlocks::kWideUnits <= nLength; i += CharBlocks::kWideUnits) {
            CharBlocks::Widen4(pChars + i, pTo + i);
        }
        std::transform(pChars + i, pChars + nLength, pTo + i,
                       [](unsigned char ch) { return static_cast<OLECHAR>(ch); });
    } else if (nLength > 0) {
        std::memcpy(pTo, pChars, nLength * sizeof(OLECHAR));
    }
}

WideString ModelText::operator*() const {
    WideString wstr(Length(), OLECHAR{});
    CopyTo(wstr.data());
    return wstr;
}

bool ModelText::Equals(WideStringView wstr) const noexcept {
    if (wstr.size() != Length()) {
        return false;
    }
    if (IsInline()) {
        for (std::size_t i = 0; i < wstr.size(); ++i) {
            // The stored byte is widened rather than the unit narrowed, so U+0141 does not match a
            // stored 0x41.
            if (wstr[i] != static_cast<OLECHAR>((m_nWord >> (8 * (i + 1))) & 0xFFu)) {
                return false;
            }
        }
        return true;
    }
    const unsigned char* pChars = Block() + kHeaderBytes;
    if ((Header() & kNarrow) != 0) {
        return std::equal(wstr.begin(), wstr.end(), pChars,
                          [](OLECHAR ch, unsigned char narrow) { return ch == narrow; });
    }
    return wstr.empty() || std::memcmp(pChars, wstr.data(), wstr.size() * sizeof(OLECHAR)) == 0;
}

bool operator==(const ModelText& a, const ModelText& b) noexcept {
    // The same text is always kept the same way: in the word alike, or in blocks alike byte
    // for byte.
    if (!a.has_value() || !b.has_value() || a.IsInline() || b.IsInline()) {
        // Absent is zero, inline is odd and a block's address is even and not zero, so texts kept
        // in different ways can't have equal words.
        return a.m_nWord == b.m_nWord;
    }
    const std::size_t nBytes = a.HeldBytes();
    // The header is compared along with the characters, so ten wide units never equal twenty
    // narrow ones although both may fill the same number of bytes.
    return nBytes == b.HeldBytes() && std::memcmp(a.Block(), b.Block(), nBytes) == 0;
}

} // namespace NavmarkBrowser
