// The memory a document's model holds, as the loader counts it against its memory limit.
#pragma once

#include "browser/memory/model.h"

#include <cstddef>

namespace NavmarkBrowser {

// The bytes of the document's node, its elements (each counted once, whichever collections
// hold it), their texts and the collections' arrays. Frames' documents are not included: each
// is counted as its own document. Iterative, whatever the page's size.
std::size_t ModelFootprint(const DocumentNode& document);

} // namespace NavmarkBrowser
