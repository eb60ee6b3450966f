/*
 * Builds the in-memory page as a tree of shared nodes and describes its elements for messages. The
 * Add... helpers go through Append or AddFrameNode, which put a new node at the end of a list and
 * return a reference to it, so that a caller can go on to set further fields or faults. The order
 * of the calls is therefore the order in which positions are later looked up.
 */
#include "browser/memory/model.h"

namespace NavmarkBrowser {

namespace {

ElementNode& Append(CollectionNode& collection, ElementKind kind, WideStringView tag) {
    // The reference is to the node, not to the vector's slot, so it stays valid when later
    // additions make the vector grow. It ends with the node's last owner.
    return *collection.vecItems.emplace_back(std::make_shared<ElementNode>(kind, tag));
}

std::string Narrow(WideStringView wstr) {
    std::string str;
    for (const OLECHAR ch : wstr) {
        str.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    }
    return str;
}

} // namespace

ElementNode& ElementNode::AddInput(WideStringView type, OptionalText value, OptionalText alt) {
    ElementNode& input = Append(all, ElementKind::Input, OLESTR("INPUT"));
    input.optType = WideString(type);
    input.optValue = std::move(value);
    input.optAlt = std::move(alt);
    return input;
}

ElementNode& ElementNode::AddSelect() {
    return Append(all, ElementKind::Select, OLESTR("SELECT"));
}

ElementNode& ElementNode::AddElement(WideStringView tag) {
    return Append(all, ElementKind::Generic, tag);
}

ElementNode& ElementNode::AddOption(WideStringView text, bool bIsSelected) {
    ElementNode& option = Append(options, ElementKind::Option, OLESTR("OPTION"));
    option.optText = WideString(text);
    // Other options keep their state, so several can be selected at once.
    option.bSelected = bIsSelected;
    return option;
}

std::string ElementNode::Describe() const {
    std::string str = Narrow(*strTagName);
    // The first text present wins, even an empty one: an input named "q" of type "text" gives
    // "INPUT 'q'".
    for (const ModelText* p : {&optInnerText, &optName, &optType, &optText, &optHref}) {
        if (p->has_value()) {
            str += " '" + Narrow(**p) + "'";
            break;
        }
    }
    return str;
}

DocumentNode::DocumentNode()
    : pBody(std::make_shared<ElementNode>(ElementKind::Generic, OLESTR("BODY"))) {}

void DocumentNode::SetBodyTagName(WideStringView tag) {
    // Needs a body: pBody must not have been set to null.
    pBody->strTagName = WideString(tag);
}

ElementNode& DocumentNode::AddLink(OptionalText innerText, OptionalText href) {
    ElementNode& link = Append(links, ElementKind::Anchor, OLESTR("A"));
    link.optInnerText = std::move(innerText);
    link.optHref = std::move(href);
    return link;
}

ElementNode& DocumentNode::AddLinkEntry(WideStringView tag, OptionalText innerText) {
    // The Generic kind is what makes the element object refuse IHTMLAnchorElement.
    ElementNode& entry = Append(links, ElementKind::Generic, tag);
    entry.optInnerText = std::move(innerText);
    return entry;
}

ElementNode& DocumentNode::AddForm() {
    return Append(forms, ElementKind::Form, OLESTR("FORM"));
}

ElementNode& DocumentNode::AddEmbed(OptionalText name) {
    ElementNode& embed = Append(embeds, ElementKind::Embed, OLESTR("EMBED"));
    embed.optName = std::move(name);
    return embed;
}

ElementNode& DocumentNode::AddApplet(OptionalText name) {
    ElementNode& applet = Append(applets, ElementKind::Object, OLESTR("APPLET"));
    applet.optName = std::move(name);
    return applet;
}

DocumentNode& DocumentNode::AddFrame() {
    // The new frame owns the document, so the returned reference is good for as long as something
    // holds it.
    return *AddFrameNode(std::make_shared<DocumentNode>()).pDocument;
}

FrameNode& DocumentNode::AddRefusedFrame() {
    // The document exists although the window refuses it, so pDocument is not null here.
    FrameNode& frame = AddFrameNode(std::make_shared<DocumentNode>());
    frame.bRefusesDocument = true;
    return frame;
}

FrameNode& DocumentNode::AddFrameNode(std::shared_ptr<DocumentNode> pDocument) {
    auto pFrame = std::make_shared<FrameNode>();
    pFrame->pDocument = std::move(pDocument);
    return *frames.vecFrames.emplace_back(std::move(pFrame));
}

} // namespace NavmarkBrowser
