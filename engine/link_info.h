// One item of a scan: its text, its kind and where it stands in the page.
#pragma once

#include "engine/record_text.h"

#include <cstdint>

enum class LinkKindEnum : std::int32_t {
    Link = 0,
    Ref = 1,
    Applet = 2,
    Form = 3,
    Button = 4,
    TextBox = 5,
    CheckBox = 6,
    RadioButton = 7,
    Image = 8,
    ComboBox = 9,
    Embed = 10,
};

class LinkInfo {
public:
    // The text's characters belong to whoever made the record (the item list).
    LinkInfo(LinkKindEnum kind, NavmarkEngine::RecordText text, int nDoc, int nIndex,
             int nSubIndex) noexcept
        : m_strText(text), m_kind(kind), m_nDocIndex(nDoc), m_nMainIndex(nIndex),
          m_nSubIndex(nSubIndex) {}

    // A record never changes once it is made.
    const NavmarkEngine::RecordText m_strText;
    const LinkKindEnum m_kind;
    const std::int32_t m_nDocIndex;
    const std::int32_t m_nMainIndex;
    const std::int32_t m_nSubIndex;
};
