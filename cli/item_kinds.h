// The names of the item kinds, as the facade's LinkKind spells them.
#pragma once

#include "facade/link_kind.h"

#include <string_view>

namespace NavmarkCli {

std::string_view KindName(NavmarkIEHelper::LinkKind kind);

} // namespace NavmarkCli
