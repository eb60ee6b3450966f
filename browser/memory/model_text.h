// A text of the page model that may be absent, in one word: nothing, a short text in the word
// itself, or the address of a block of its own holding the length and the characters. An
// element carries several such texts, most of them absent or short (types, names, values), so
// each costs a word instead of a whole optional string; a text whose characters all lie below
// U+0100 (most of a page's) keeps them in one byte each.
// Reads give the UTF-16 text; comparisons and conversions follow std::optional<WideString>.
#pragma once

#include "com/wide_string.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace NavmarkBrowser {

class ModelText {
public:
    ModelText() noexcept = default;
    ModelText(std::nullopt_t) noexcept {}
    explicit ModelText(WideStringView wstr) { Assign(wstr); }
    explicit ModelText(const WideString& wstr) { Assign(wstr); }
    explicit ModelText(const OLECHAR* psz) { Assign(WideStringView(psz)); }
    explicit ModelText(const std::optional<WideString>& optText) {
        if (optText) {
            Assign(*optText);
        }
    }
    // The text of the characters U+0000 to U+00FF, one a byte (ASCII text among them).
    static ModelText FromLatin1(std::string_view str);
    ModelText(const ModelText& other);
    ModelText(ModelText&& other) noexcept : m_nWord(other.m_nWord) { other.m_nWord = 0; }
    ~ModelText() { reset(); }
    ModelText& operator=(const ModelText& other) {
        if (this != &other) {
            *this = ModelText(other);
        }
        return *this;
    }
    ModelText& operator=(ModelText&& other) noexcept {
        if (this != &other) {
            reset();
            m_nWord = other.m_nWord;
            other.m_nWord = 0;
        }
        return *this;
    }
    ModelText& operator=(std::nullopt_t) noexcept {
        reset();
        return *this;
    }
    ModelText& operator=(WideStringView wstr) { return *this = ModelText(wstr); }
    ModelText& operator=(const WideString& wstr) { return *this = ModelText(wstr); }
    ModelText& operator=(const OLECHAR* psz) { return *this = ModelText(psz); }
    ModelText& operator=(const std::optional<WideString>& optText) {
        return *this = ModelText(optText);
    }

    bool has_value() const noexcept { return m_nWord != 0; }
    explicit operator bool() const noexcept { return has_value(); }
    void reset() noexcept;

    // The text; only when there is one.
    WideString operator*() const;
    // For optText->size() and the like: the text to point at.
    struct Arrow {
        WideString wstr;
        const WideString* operator->() const noexcept { return &wstr; }
    };
    Arrow operator->() const { return {**this}; }
    WideString value_or(WideStringView wstrOtherwise) const {
        return has_value() ? **this : WideString(wstrOtherwise);
    }
    // The text's length in UTF-16 code units, and its code units written to pTo, which has room
    // for that many; only when there is a text.
    std::size_t Length() const noexcept {
        return IsInline() ? (m_nWord >> 1) & 0x7Fu : Header() & kLengthMask;
    }
    void CopyTo(OLECHAR* pTo) const noexcept;

    operator std::optional<WideString>() const {
        return has_value() ? std::optional<WideString>(**this) : std::nullopt;
    }

    // The bytes of the text's block, as the allocator was asked for them; 0 without one.
    std::size_t HeldBytes() const noexcept;

    friend bool operator==(const ModelText& a, const ModelText& b) noexcept;
    friend bool operator==(const ModelText& a, WideStringView b) noexcept {
        return a.has_value() && a.Equals(b);
    }
    friend bool operator==(const ModelText& a, const std::optional<WideString>& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || a.Equals(*b));
    }
    friend bool operator==(const ModelText& a, const WideString& b) noexcept {
        return a == WideStringView(b);
    }
    friend bool operator==(const ModelText& a, const OLECHAR* b) noexcept {
        return a == WideStringView(b);
    }
    friend bool operator==(const ModelText& a, std::nullopt_t) noexcept { return !a.has_value(); }

private:
    // The word: 0 without a text. Odd: a text of at most kInlineChars characters below U+0100,
    // its length in bits 1 to 7 and its characters in the bytes above, the first lowest.
    // Otherwise the address of the text's block: a 32-bit header (the length, and whether the
    // characters take one byte each), then the characters.
    static constexpr std::size_t kInlineChars = sizeof(std::uintptr_t) - 1;
    static constexpr std::uint32_t kNarrow = 0x80000000u;
    static constexpr std::uint32_t kLengthMask = 0x7FFFFFFFu;
    static constexpr std::size_t kHeaderBytes = sizeof(std::uint32_t);

    void Assign(WideStringView wstr);
    template <class Char>
    void AssignNarrow(std::basic_string_view<Char> str);
    bool IsInline() const noexcept { return (m_nWord & 1u) != 0; }
    const unsigned char* Block() const noexcept {
        return reinterpret_cast<const unsigned char*>(m_nWord);
    }
    std::uint32_t Header() const noexcept;
    bool Equals(WideStringView wstr) const noexcept;

    std::uintptr_t m_nWord = 0;
};

} // namespace NavmarkBrowser
