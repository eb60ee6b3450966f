#include "browser/memory/model_text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace NavmarkBrowser {

ModelText::ModelText(const ModelText& other) {
    if (other) {
        const std::size_t nBytes = other.HeldBytes();
        auto pBlock = std::make_unique_for_overwrite<unsigned char[]>(nBytes);
        std::memcpy(pBlock.get(), other.m_pBlock.get(), nBytes);
        m_pBlock = std::move(pBlock);
    }
}

ModelText ModelText::FromLatin1(std::string_view str) {
    ModelText text;
    text.AssignNarrow(str);
    return text;
}

template <class Char>
void ModelText::AssignNarrow(std::basic_string_view<Char> str) {
    if (str.size() > kLengthMask) {
        throw std::length_error("a text of the page model is longer than 2 G characters");
    }
    auto pBlock = std::make_unique_for_overwrite<unsigned char[]>(kHeaderBytes + str.size());
    const std::uint32_t nHeader = static_cast<std::uint32_t>(str.size()) | kNarrow;
    std::memcpy(pBlock.get(), &nHeader, kHeaderBytes);
    std::transform(str.begin(), str.end(), pBlock.get() + kHeaderBytes,
                   [](Char ch) { return static_cast<unsigned char>(ch); });
    m_pBlock = std::move(pBlock);
}

void ModelText::Assign(WideStringView wstr) {
    if (std::all_of(wstr.begin(), wstr.end(), [](OLECHAR ch) { return ch < 0x100; })) {
        AssignNarrow(wstr);
        return;
    }
    if (wstr.size() > kLengthMask) {
        throw std::length_error("a text of the page model is longer than 2 G characters");
    }
    const std::size_t nBytes = kHeaderBytes + wstr.size() * sizeof(OLECHAR);
    auto pBlock = std::make_unique_for_overwrite<unsigned char[]>(nBytes);
    const std::uint32_t nHeader = static_cast<std::uint32_t>(wstr.size());
    std::memcpy(pBlock.get(), &nHeader, kHeaderBytes);
    std::memcpy(pBlock.get() + kHeaderBytes, wstr.data(), wstr.size() * sizeof(OLECHAR));
    m_pBlock = std::move(pBlock);
}

std::uint32_t ModelText::Header() const noexcept {
    std::uint32_t nHeader = 0;
    std::memcpy(&nHeader, m_pBlock.get(), kHeaderBytes);
    return nHeader;
}

std::size_t ModelText::HeldBytes() const noexcept {
    if (!has_value()) {
        return 0;
    }
    return kHeaderBytes + Length() * ((Header() & kNarrow) != 0 ? 1 : sizeof(OLECHAR));
}

void ModelText::CopyTo(OLECHAR* pTo) const noexcept {
    const std::size_t nLength = Length();
    const unsigned char* pChars = m_pBlock.get() + kHeaderBytes;
    if ((Header() & kNarrow) != 0) {
        std::transform(pChars, pChars + nLength, pTo,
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
    const unsigned char* pChars = m_pBlock.get() + kHeaderBytes;
    if ((Header() & kNarrow) != 0) {
        return std::equal(wstr.begin(), wstr.end(), pChars,
                          [](OLECHAR ch, unsigned char narrow) { return ch == narrow; });
    }
    return wstr.empty() || std::memcmp(pChars, wstr.data(), wstr.size() * sizeof(OLECHAR)) == 0;
}

bool operator==(const ModelText& a, const ModelText& b) noexcept {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    if (!a.has_value()) {
        return true;
    }
    // The same text is kept the same way, so the blocks are alike byte for byte.
    const std::size_t nBytes = a.HeldBytes();
    return nBytes == b.HeldBytes() && std::memcmp(a.m_pBlock.get(), b.m_pBlock.get(), nBytes) == 0;
}

} // namespace NavmarkBrowser
