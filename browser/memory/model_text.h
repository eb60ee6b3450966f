// A text of the page model that may be absent, in one pointer: the length and the UTF-16 code
// units in one block of their own, or null when there is no text. An element carries several
// such texts, most of them absent, so each costs a pointer instead of a whole optional string.
// Reads give views; comparisons and conversions follow std::optional<WideString>.
#pragma once

#include "com/wide_string.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace NavmarkBrowser {

class ModelText {
public:
    ModelText() noexcept = default;
    ModelText(std::nullopt_t) noexcept {}
    ModelText(WideStringView wstr) { Assign(wstr); }
    ModelText(const WideString& wstr) { Assign(wstr); }
    ModelText(const OLECHAR* psz) { Assign(WideStringView(psz)); }
    explicit ModelText(const std::optional<WideString>& optText) {
        if (optText) {
            Assign(*optText);
        }
    }
    ModelText(const ModelText& other) {
        if (other) {
            Assign(*other);
        }
    }
    ModelText(ModelText&&) noexcept = default;
    ModelText& operator=(const ModelText& other) {
        if (this != &other) {
            *this = other ? ModelText(*other) : ModelText();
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
    WideStringView operator*() const noexcept { return {m_pBlock.get() + kLengthUnits, Length()}; }
    // For optText->size() and the like: a view to point at.
    struct Arrow {
        WideStringView wstr;
        const WideStringView* operator->() const noexcept { return &wstr; }
    };
    Arrow operator->() const noexcept { return {**this}; }
    WideString value_or(WideStringView wstrOtherwise) const {
        return WideString(has_value() ? **this : wstrOtherwise);
    }

    operator std::optional<WideString>() const {
        return has_value() ? std::optional<WideString>(WideString(**this)) : std::nullopt;
    }
    operator std::optional<WideStringView>() const noexcept {
        return has_value() ? std::optional<WideStringView>(**this) : std::nullopt;
    }

    // The bytes of the text's block, as the allocator was asked for them; 0 without a text.
    std::size_t HeldBytes() const noexcept {
        return has_value() ? (kLengthUnits + Length()) * sizeof(OLECHAR) : 0;
    }

    friend bool operator==(const ModelText& a, const ModelText& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const ModelText& a, const std::optional<WideString>& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == WideStringView(*b));
    }
    friend bool operator==(const ModelText& a, const WideString& b) noexcept {
        return a.has_value() && *a == WideStringView(b);
    }
    friend bool operator==(const ModelText& a, WideStringView b) noexcept {
        return a.has_value() && *a == b;
    }
    friend bool operator==(const ModelText& a, const OLECHAR* b) noexcept {
        return a.has_value() && *a == WideStringView(b);
    }
    friend bool operator==(const ModelText& a, std::nullopt_t) noexcept { return !a.has_value(); }

private:
    // The length is kept in the block's first two code units, low half first.
    static constexpr std::size_t kLengthUnits = 2;

    void Assign(WideStringView wstr);
    std::size_t Length() const noexcept {
        return static_cast<std::size_t>(m_pBlock[0]) |
               (static_cast<std::size_t>(m_pBlock[1]) << 16);
    }

    std::unique_ptr<OLECHAR[]> m_pBlock;
};

} // namespace NavmarkBrowser
