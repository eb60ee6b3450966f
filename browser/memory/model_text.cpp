#include "browser/memory/model_text.h"

#include <algorithm>
#include <stdexcept>

namespace NavmarkBrowser {

void ModelText::Assign(WideStringView wstr) {
    if (wstr.size() > 0xFFFFFFFFu - kLengthUnits) {
        throw std::length_error("a text of the page model is longer than 4 G characters");
    }
    auto pBlock = std::make_unique_for_overwrite<OLECHAR[]>(kLengthUnits + wstr.size());
    const auto nLength = static_cast<std::uint32_t>(wstr.size());
    pBlock[0] = static_cast<OLECHAR>(nLength & 0xFFFFu);
    pBlock[1] = static_cast<OLECHAR>(nLength >> 16);
    std::copy(wstr.begin(), wstr.end(), pBlock.get() + kLengthUnits);
    m_pBlock = std::move(pBlock);
}

} // namespace NavmarkBrowser
