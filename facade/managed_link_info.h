// The descriptor of one item, copied out of the engine's list: later scans leave it unchanged.
#pragma once

#include "facade/link_kind.h"

#include <cstdint>

namespace NavmarkIEHelper {

// Both constructors set the fields through init, and the public accessors only read them.
class ManagedLinkInfo {
public:
    // Without a sub-index the descriptor gets 0, so it reads the same as one built with an
    // explicit 0.
    ManagedLinkInfo(NavmarkIEHelper::LinkKind kind, int nDoc, int nMainIndex) {
        init(kind, nDoc, nMainIndex, 0);
    }
    ManagedLinkInfo(NavmarkIEHelper::LinkKind kind, int nDoc, int nMainIndex, int nSubIndex) {
        init(kind, nDoc, nMainIndex, nSubIndex);
    }

    // Inside the class this method's name hides the enumeration, which is why the type is written
    // with its namespace.
    NavmarkIEHelper::LinkKind LinkKind() const noexcept { return m_linkKind; }
    int DocIndex() const noexcept { return m_nDocIndex1; }
    int MainIndex() const noexcept { return m_nMainIndex1; }
    int SubIndex() const noexcept { return m_nSubIndex1; }

protected:
    // The three indices share one type, so swapped arguments would still compile; the order is
    // document, main, sub.
    void init(NavmarkIEHelper::LinkKind kind, int nDoc, int nMainIndex, int nSubIndex) noexcept {
        m_linkKind = kind;
        m_nDocIndex1 = nDoc;
        m_nMainIndex1 = nMainIndex;
        m_nSubIndex1 = nSubIndex;
    }

private:
    NavmarkIEHelper::LinkKind m_linkKind = NavmarkIEHelper::LinkKind::Link;
    std::int32_t m_nMainIndex1 = 0;
    std::int32_t m_nSubIndex1 = 0;
    std::int32_t m_nDocIndex1 = 0;
};

} // namespace NavmarkIEHelper
