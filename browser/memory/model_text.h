// A text of the page model that may be absent, in one pointer: a block of its own holding the
// length and the characters, or null when there is no text. An element carries several such
// texts, most of them absent, so each costs a pointer instead of a whole optional string; a text
// whose characters all lie below U+0100 (most of a page's) keeps them in one byte each.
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
    ModelText(ModelText&&) noexcept = default;
    ModelText& operator=(const ModelText& other) {
        if (this != &other) {
            *this = ModelText(other);
        }
        return *this;
    }
    ModelText& operator=(ModelText&&) noexcept = default;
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

    bool has_value() const noexcept { return m_pBlock != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    void reset() noexcept { m_pBlock.reset(); }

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
    std::size_t Length() const noexcept { return Header() & kLengthMask; }
    void CopyTo(OLECHAR* pTo) const noexcept;

    operator std::optional<WideString>() const {
        return has_value() ? std::optional<WideString>(**this) : std::nullopt;
    }

    // The bytes of the text's block, as the allocator was asked for them; 0 without a text.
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
    // The block: a 32-bit header (the length, and whether the characters take one byte each),
    // then the characters.
    static constexpr std::uint32_t kNarrow = 0x80000000u;
    static constexpr std::uint32_t kLengthMask = 0x7FFFFFFFu;
    static constexpr std::size_t kHeaderBytes = sizeof(std::uint32_t);

    void Assign(WideStringView wstr);
    template <class Char>
    void AssignNarrow(std::basic_string_view<Char> str);
    std::uint32_t Header() const noexcept;
    bool Equals(WideStringView wstr) const noexcept;

    std::unique_ptr<unsigned char[]> m_pBlock;
};

} // namespace NavmarkBrowser
