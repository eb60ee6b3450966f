// The text of one record: UTF-16 code units followed by a NUL, held in the memory of the item
// list that owns the record, valid until that list is emptied. It reads as a string view and
// converts to a string of its own where a caller keeps a copy.
#pragma once

#include "com/wide_string.h"

#include <cstddef>

namespace NavmarkEngine {

class RecordText : public WideStringView {
public:
    constexpr RecordText() noexcept : WideStringView(kEmpty, 0) {}
    // pChars[nLength] must be a NUL that lives as long as the characters.
    constexpr RecordText(const OLECHAR* pChars, std::size_t nLength) noexcept
        : WideStringView(pChars, nLength) {}

    // The characters, NUL-terminated; embedded NULs stay in size().
    constexpr const OLECHAR* c_str() const noexcept { return data(); }

    operator WideString() const { return WideString(data(), size()); }

private:
    static constexpr OLECHAR kEmpty[1] = {0};
};

} // namespace NavmarkEngine
