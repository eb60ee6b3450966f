#include "browser/chromium/document_model.h"

#include "com/item_rules.h"

namespace NavmarkChromium {

std::string KnownInputType(std::string_view strType) {
    return std::string(NavmarkItems::ClassicInputType(strType));
}

} // namespace NavmarkChromium
