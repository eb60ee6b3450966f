// The browser operations that the in-memory browser counts and can make fail.
#pragma once

#include <cstdint>

namespace NavmarkBrowser {

enum class Operation : std::uint8_t {
    QueryInterface,
    put_StatusText,
    get_body,
    get_links,
    get_forms,
    get_embeds,
    get_applets,
    get_frames,
    FramesItem,
    FramesLength,
    get_document,
    get_tagName,
    get_innerText,
    get_all,
    CollectionLength,
    CollectionItem,
    get_href,
    get_type,
    put_value,
    get_value,
    get_alt,
    SelectLength,
    SelectItem,
    get_selected,
    get_text,
    get_name,
};

// The operation's name as the interface spells it ("IHTMLElement::get_innerText").
const char* OperationName(Operation op);

} // namespace NavmarkBrowser
