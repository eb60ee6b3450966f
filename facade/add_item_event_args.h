// The argument of the item-added event: the position of the new item in the engine's list.
// All handlers of one raise share one object, so a handler that changes ItemIndex changes
// what the handlers after it see.
#pragma once

#include "facade/event_args.h"

#include <cstdint>

namespace NavmarkIEHelper {

class AddItemEventArgs : public EventArgs {
public:
    explicit AddItemEventArgs(int nItemIndex) noexcept : m_nItemIndex(nItemIndex) {}

    int ItemIndex() const noexcept { return m_nItemIndex; }
    void SetItemIndex(int nItemIndex) noexcept { m_nItemIndex = nItemIndex; }

private:
    std::int32_t m_nItemIndex;
};

} // namespace NavmarkIEHelper
