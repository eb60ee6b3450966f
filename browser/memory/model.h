// The in-memory page: documents, their collections, elements and frames, as plain data that
// the browser objects (objects.h) read and write. Tests build pages with the Add... helpers.
#pragma once

#include "browser/common/element_kind.h"
#include "browser/memory/fault.h"
#include "browser/memory/model_text.h"
#include "com/wide_string.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkBrowser {

using OptionalText = std::optional<WideString>;

struct ElementNode;
struct DocumentNode;

struct CollectionNode {
    std::vector<std::shared_ptr<ElementNode>> vecItems;
    FaultTable faults;
};

struct ElementNode {
    ElementNode(ElementKind k, WideStringView tag) : kind(k), strTagName(tag) {}
    ElementNode(ElementKind k, ModelText tag) : kind(k), strTagName(std::move(tag)) {}

    ElementKind kind;
    bool bChecked = false;
    bool bDisabled = false;
    bool bRequired = false;
    bool bSelected = false; // options
    ModelText strTagName;   // always present
    ModelText optInnerText;
    ModelText optHref;  // anchors
    ModelText optType;  // inputs
    ModelText optValue; // inputs
    ModelText optAlt;   // inputs
    ModelText optName;  // embeds, objects and form controls
    // Form controls (inputs, selects, textareas, buttons), as today's browsers show them:
    // their type (InputType of item_rules.h; "textarea", "select-one", "select-multiple", or a
    // button's type), and their states (bChecked, bDisabled, bRequired above).
    ModelText optControlType;
    ModelText optText;      // options
    CollectionNode all;     // forms: every element inside, in tree order
    CollectionNode options; // selects
    FaultTable faults;

    // Builders for forms: each appends to the form's all-collection.
    ElementNode& AddInput(WideStringView type, OptionalText value = std::nullopt,
                          OptionalText alt = std::nullopt);
    ElementNode& AddSelect();
    ElementNode& AddElement(WideStringView tag);
    // Builder for selects.
    ElementNode& AddOption(WideStringView text, bool bIsSelected);

    // A short description for messages: tag and the most telling text.
    std::string Describe() const;
};

struct FrameNode {
    std::shared_ptr<DocumentNode> pDocument;
    bool bRefusesDocument = false; // get_document fails with E_ACCESSDENIED, as across domains
    bool bIsWindow = true;         // false: the frames collection yields a non-window object
    FaultTable faults;             // the window's operations
};

struct FramesNode {
    std::vector<std::shared_ptr<FrameNode>> vecFrames;
    FaultTable faults;
};

struct DocumentNode {
    DocumentNode();

    std::shared_ptr<ElementNode> pBody; // null: get_body yields no element
    CollectionNode links;
    CollectionNode forms;
    CollectionNode embeds;
    CollectionNode applets;
    FramesNode frames;
    FaultTable faults;
    std::string strAddress; // for messages and tools

    void SetBodyTagName(WideStringView tag);

    ElementNode& AddLink(OptionalText innerText, OptionalText href);
    // An entry of the links collection that is no anchor element.
    ElementNode& AddLinkEntry(WideStringView tag, OptionalText innerText);
    ElementNode& AddForm();
    ElementNode& AddEmbed(OptionalText name);
    ElementNode& AddApplet(OptionalText name);
    // A frame whose window shows a new, empty document; returns that document.
    DocumentNode& AddFrame();
    // A frame whose window refuses its document.
    FrameNode& AddRefusedFrame();
    FrameNode& AddFrameNode(std::shared_ptr<DocumentNode> pDocument);
};

} // namespace NavmarkBrowser
