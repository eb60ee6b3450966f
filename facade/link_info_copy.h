// Copies an engine record into a descriptor that the caller owns.
#pragma once

#include "engine/link_info.h"
#include "facade/managed_link_info.h"

#include <memory>

namespace NavmarkIEHelper {

// A new descriptor with the record's kind and indices; null for a null record.
std::unique_ptr<ManagedLinkInfo> CopyLinkInfo(const LinkInfo* pRecord);

} // namespace NavmarkIEHelper
