// Reads the page script's JSON text straight into the document model, in one pass over the
// text: no JSON tree is built in between (at 20 000 elements building and freeing that tree
// cost more than reading the text).
#pragma once

#include "browser/chromium/document_model.h"

#include <optional>
#include <string_view>

namespace NavmarkChromium {

// The model of a document's snapshot; none when the text is null (the document is gone).
// Throws ChromiumError when the text is no JSON or has the wrong shape.
std::optional<DocumentModel> ReadDocumentModel(std::string_view strJson);
// A list of described elements (what the page script gives for the elements inside one); none
// when the text is null (the element is gone). Throws like ReadDocumentModel.
std::optional<ElementList> ReadElementList(std::string_view strJson);

} // namespace NavmarkChromium
