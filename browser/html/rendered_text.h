// The text that the browser renders for an element (its inner text).
#pragma once

#include "browser/memory/model.h"

#include <gumbo.h>
#include <optional>
#include <string>

namespace NavmarkBrowser {

// White space runs collapse to one space, and spaces next to a line break are dropped; a
// line break (br, or the edge between blocks) is CR LF; table cells are separated by a tab;
// preformatted text keeps its white space. Hidden content (the hidden attribute, an inline
// style with display:none or visibility:hidden, scripts, styles, ...) and images, inputs and
// other replaced elements give no text. The element's own leading and trailing space is kept
// (one space each), as inside a line of text. Null when nothing is rendered: no text at all,
// or white space alone.
OptionalText RenderedText(const GumboNode& element);

// The same text in UTF-8, as the parser's tree holds it (the model takes ASCII texts from it
// without a UTF-16 copy on the way).
std::optional<std::string> RenderedTextUtf8(const GumboNode& element);

// True when the element is not rendered at all, whatever its content.
bool IsHiddenElement(const GumboNode& element);

} // namespace NavmarkBrowser
