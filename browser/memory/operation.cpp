/*
 * Maps each operation to a fixed, readable name. The strings are literals, so callers may keep the
 * pointer and must not free it.
 */
#include "browser/memory/operation.h"

namespace NavmarkBrowser {

const char* OperationName(Operation op) {
    switch (op) {
    case Operation::QueryInterface:
        return "IUnknown::QueryInterface";
    case Operation::put_StatusText:
        return "IWebBrowser2::put_StatusText";
    case Operation::get_body:
        return "IHTMLDocument2::get_body";
    case Operation::get_links:
        return "IHTMLDocument2::get_links";
    case Operation::get_forms:
        return "IHTMLDocument2::get_forms";
    case Operation::get_embeds:
        return "IHTMLDocument2::get_embeds";
    case Operation::get_applets:
        return "IHTMLDocument2::get_applets";
    case Operation::get_frames:
        return "IHTMLDocument2::get_frames";
    // Several interfaces have an item or a get_length method, so their enumerators carry a prefix,
    // while the returned name shows the method as declared: FramesItem gives
    // "IHTMLFramesCollection2::item".
    case Operation::FramesItem:
        return "IHTMLFramesCollection2::item";
    case Operation::FramesLength:
        return "IHTMLFramesCollection2::get_length";
    case Operation::get_document:
        return "IHTMLWindow2::get_document";
    case Operation::get_tagName:
        return "IHTMLElement::get_tagName";
    case Operation::get_innerText:
        return "IHTMLElement::get_innerText";
    case Operation::get_all:
        return "IHTMLElement::get_all";
    case Operation::CollectionLength:
        return "IHTMLElementCollection::get_length";
    case Operation::CollectionItem:
        return "IHTMLElementCollection::item";
    case Operation::get_href:
        return "IHTMLAnchorElement::get_href";
    case Operation::get_type:
        return "IHTMLInputElement::get_type";
    case Operation::put_value:
        return "IHTMLInputElement::put_value";
    case Operation::get_value:
        return "IHTMLInputElement::get_value";
    case Operation::get_alt:
        return "IHTMLInputElement::get_alt";
    case Operation::SelectLength:
        return "IHTMLSelectElement::get_length";
    case Operation::SelectItem:
        return "IHTMLSelectElement::item";
    case Operation::get_selected:
        return "IHTMLOptionElement::get_selected";
    case Operation::get_text:
        return "IHTMLOptionElement::get_text";
    // No interface is named here because embed and object elements share one get_name
    // implementation, which enters this same operation for both.
    case Operation::get_name:
        return "get_name";
    }
    // Every enumerator returns above, so this is reached only by a value cast from outside the
    // list, such as 200, which the std::uint8_t underlying type can hold.
    return "?";
}

} // namespace NavmarkBrowser
