// Builds the in-memory browser's model of one parsed HTML document: its body, links, forms,
// embeds and applets as the browser the scanner was made for presents them, and the list of
// its frame elements for the site loader to fill.
#pragma once

#include "browser/html/parsed_html.h"
#include "browser/memory/model.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkBrowser {

// A frame or iframe element, in document order.
struct FrameElement {
    std::string strTag;                // "FRAME" or "IFRAME"
    std::optional<std::string> optSrc; // the src attribute; null when absent
};

// Where an input element stands in the source: enough to write its current value back into
// a copy of the document.
struct InputSource {
    std::shared_ptr<ElementNode> pInput;
    ModelText optInitialValue;     // the value the document gave it
    std::size_t nReplaceBegin = 0; // the value attribute (or, without one, the insertion point
    std::size_t nReplaceEnd = 0;   // just after the tag name) as a range of the source
};

struct BuiltDocument {
    std::shared_ptr<DocumentNode> pDocument;
    std::string strBaseAddress; // what relative addresses resolve against
    std::vector<FrameElement> vecFrames;
    std::vector<InputSource> vecInputs;
};

// The model of the document, whose address is strAddress. Rules:
// - body tag name "BODY", or "FRAMESET" for a frameset document;
// - links: the a and area elements that have an href, in document order; href resolved
//   against the document's base address; inner text as rendered (RenderedText). An area
//   answers no anchor interface (the browser gives image-map areas an interface of their
//   own), so the scan reads no target address from it;
// - forms: the form elements in document order; a form's all-collection holds every element
//   inside it, in tree order;
// - inputs: type in lower case, "text" when missing or not one of the browser's types (text,
//   password, checkbox, radio, submit, reset, file, hidden, image, button); value and alt
//   from their attributes, null when absent, except the value "on" of a check box or radio
//   button without one;
// - drop-down lists: their options and selectedness (SelectOptions);
// - embeds: the embed elements; applets: the applet and object elements; name from the
//   attribute, null when absent.
// Only HTML elements count (not those of embedded SVG or MathML); a template's contents are
// no part of the document.
// Addresses are resolved against the document's (or its base element's); their queries go in
// strEncoding, the document's encoding (empty: UTF-8).
BuiltDocument BuildDocument(const ParsedHtml& html, const std::string& strAddress,
                            const std::string& strEncoding = {});

} // namespace NavmarkBrowser
