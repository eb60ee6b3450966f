// What the Chromium-backed browser knows of one document: the model that its objects answer
// the engine's calls from, read from the live page in one round trip.
#pragma once

#include "browser/common/element_kind.h"
#include "com/wide_string.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkChromium {

using OptionalText = std::optional<WideString>;

using NavmarkBrowser::ElementKind;

struct ElementModel;
using ElementList = std::vector<std::shared_ptr<ElementModel>>;

struct ElementModel {
    ElementKind kind = ElementKind::Generic;
    WideString strTagName;
    // The element's number in its document's registry in the page, for live reads and writes.
    std::int64_t nId = -1;
    // The rendered text, when it came with the model (links); else it is read when asked.
    std::optional<OptionalText> optInnerText;
    OptionalText optHref;  // anchors
    OptionalText optType;  // inputs
    OptionalText optValue; // inputs
    OptionalText optAlt;   // inputs
    OptionalText optName;  // embeds, objects and form controls
    // Form controls, as the browser shows them: the control's type (an input's type,
    // "textarea", "select-one", ...), its value now, and its states (form_control.h's flags).
    OptionalText optControlType;
    OptionalText optCurrentValue;
    int nFlags = 0;
    OptionalText optText;   // options
    bool bSelected = false; // options
    // Every element inside, in tree order: with the model for forms, else read when asked.
    std::shared_ptr<const ElementList> pAll;
    ElementList vecOptions; // selects
    // Where the element stands in its document's forms, when it came in a form's
    // all-collection with the model.
    int nForm = -1;
    int nFormElement = -1;
};

struct FrameModel {
    // The parent's script may reach the frame's document: the browser counts both as one
    // origin.
    bool bAccessible = false;
    std::string strAddress; // of the frame's document when accessible, else the frame's src
};

struct DocumentModel {
    std::string strAddress;
    std::string strCharacterSet;
    std::shared_ptr<ElementModel> pBody; // null: the document has no body
    std::shared_ptr<const ElementList> pLinks;
    std::shared_ptr<const ElementList> pForms;
    std::shared_ptr<const ElementList> pEmbeds;
    std::shared_ptr<const ElementList> pApplets;
    std::vector<FrameModel> vecFrames;
};

// The input types that the scanned browser knows; any other type reads as "text".
std::string KnownInputType(std::string_view strType);

} // namespace NavmarkChromium
