// A copy of a loaded document's HTML that carries the values written into its fields.
#pragma once

#include "browser/html/site_loader.h"

#include <string>

namespace NavmarkBrowser {

// The document's source, UTF-8 with a byte-order mark (so that the copy reads the same
// whatever its meta charset says), with the value attribute of every input whose value has
// changed since loading set to the new value. Only for documents read from a file.
std::string HtmlWithCurrentValues(const LoadedDocument& document);

} // namespace NavmarkBrowser
