// Copies an engine record into the descriptor of the C interface.
#pragma once

#include "engine/link_info.h"
#include "facade/navmark_facade.h"

namespace NavmarkIEHelper::Core {

NavmarkLinkInfo CopyLinkInfo(const LinkInfo& record) noexcept;

} // namespace NavmarkIEHelper::Core
