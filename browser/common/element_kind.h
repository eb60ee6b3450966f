// Which element interfaces a browser's element object answers besides IHTMLElement, the same in
// every browser. TextArea and Button answer only the form-control interface (form_control.h)
// besides it: the scanned browser has no interface of its own for them.
#pragma once

namespace NavmarkBrowser {

enum class ElementKind {
    Generic,
    Anchor,
    Form,
    Input,
    Select,
    Option,
    Embed,
    Object,
    TextArea,
    Button
};

} // namespace NavmarkBrowser
