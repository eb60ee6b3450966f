/*
 * Turns an engine record into the C interface's descriptor by value. The agreement of the two kind
 * enumerations is settled at compile time, so the copy itself needs no lookup or check.
 */
#include "facade/internal/link_info_copy.h"

#include "facade/link_kind.h"

#include <type_traits>

namespace NavmarkIEHelper::Core {

namespace {

// The descriptor passes the engine's kind number through unchanged, so the engine's and the
// client's enumerations must stay equal name for name.
constexpr bool SameNumber(LinkKind kind, LinkKindEnum engineKind) {
    // A scoped enumeration does not compare with another enumeration type, so both sides are cast
    // to numbers first.
    return static_cast<std::int32_t>(kind) == static_cast<std::int32_t>(engineKind);
}

static_assert(
    std::is_same_v<std::underlying_type_t<LinkKind>, std::underlying_type_t<LinkKindEnum>>);
// Only the pairs listed here are compared, so a new kind needs its own line.
static_assert(SameNumber(LinkKind::Link, LinkKindEnum::Link));
static_assert(SameNumber(LinkKind::Ref, LinkKindEnum::Ref));
static_assert(SameNumber(LinkKind::Applet, LinkKindEnum::Applet));
static_assert(SameNumber(LinkKind::Form, LinkKindEnum::Form));
static_assert(SameNumber(LinkKind::Button, LinkKindEnum::Button));
static_assert(SameNumber(LinkKind::TextBox, LinkKindEnum::TextBox));
static_assert(SameNumber(LinkKind::CheckBox, LinkKindEnum::CheckBox));
static_assert(SameNumber(LinkKind::RadioButton, LinkKindEnum::RadioButton));
static_assert(SameNumber(LinkKind::Image, LinkKindEnum::Image));
static_assert(SameNumber(LinkKind::ComboBox, LinkKindEnum::ComboBox));
static_assert(SameNumber(LinkKind::Embed, LinkKindEnum::Embed));

} // namespace

NavmarkLinkInfo CopyLinkInfo(const LinkInfo& record) noexcept {
    // Values are matched to fields by position: a Button record with indices 0, 7 and 2 gives 4,
    // 0, 7, 2.
    return {static_cast<std::int32_t>(record.m_kind), record.m_nDocIndex, record.m_nMainIndex,
            record.m_nSubIndex};
}

} // namespace NavmarkIEHelper::Core
