// The names of the item kinds, for the scanner's output.
#pragma once

#include "engine/link_kind_name.h"
#include "facade/link_kind.h"

#include <string_view>

namespace NavmarkCli {

// The facade's kinds carry the engine's numbers.
inline std::string_view KindName(NavmarkIEHelper::LinkKind kind) {
    return NavmarkEngine::LinkKindName(static_cast<LinkKindEnum>(kind));
}

} // namespace NavmarkCli
