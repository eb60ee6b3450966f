#include "browser/markup/element_sets.h"

#include "browser/markup/name_set.h"

#include <algorithm>

namespace NavmarkBrowser::Markup {

bool IsVoid(std::string_view strName) {
    static const NameSet kNames{
        "area", "base",  "basefont", "bgsound", "br",   "col",  "embed", "frame",  "hr",    "image",
        "img",  "input", "isindex",  "keygen",  "link", "meta", "param", "source", "track", "wbr"};
    return kNames.Contains(strName);
}

// h1 to h6.
bool IsHeading(std::string_view strName) {
    return strName.size() == 2 && strName[0] == 'h' && strName[1] >= '1' && strName[1] <= '6';
}

// The elements that the parser keeps in its list of active formatting elements.
bool IsFormatting(std::string_view strName) {
    static const NameSet kNames{"a",    "b", "big",   "code",   "em",     "font", "i",
                                "nobr", "s", "small", "strike", "strong", "tt",   "u"};
    return kNames.Contains(strName);
}

// The elements that put a marker in that list, so that formatting opened inside them is not
// reopened outside.
bool PutsMarker(std::string_view strName) {
    static const NameSet kNames{"applet", "caption", "marquee", "object", "td", "template", "th"};
    return kNames.Contains(strName);
}

// HTML start tags that do not reopen the formatting elements that were closed before their
// end tags.
bool KeepsFormattingClosed(std::string_view strName) {
    static const NameSet kNames{
        "base",     "basefont", "bgsound", "body",   "caption", "col",   "colgroup", "frame",
        "frameset", "head",     "html",    "iframe", "link",    "meta",  "noembed",  "noframes",
        "noscript", "param",    "script",  "source", "style",   "table", "tbody",    "td",
        "template", "textarea", "tfoot",   "th",     "thead",   "title", "tr",       "track"};
    return (ClosesParagraph(strName) && strName != "xmp") || kNames.Contains(strName);
}

bool IsSpecialHtml(std::string_view strName) {
    static const NameSet kNames{
        "h1",         "h2",       "h3",         "h4",     "h5",        "h6",       "address",
        "applet",     "area",     "article",    "aside",  "base",      "basefont", "bgsound",
        "blockquote", "body",     "br",         "button", "caption",   "center",   "col",
        "colgroup",   "dd",       "details",    "dir",    "div",       "dl",       "dt",
        "embed",      "fieldset", "figcaption", "figure", "footer",    "form",     "frame",
        "frameset",   "head",     "header",     "hgroup", "hr",        "html",     "iframe",
        "img",        "input",    "keygen",     "li",     "link",      "listing",  "main",
        "marquee",    "menu",     "meta",       "nav",    "noembed",   "noframes", "noscript",
        "object",     "ol",       "p",          "param",  "plaintext", "pre",      "script",
        "section",    "select",   "source",     "style",  "summary",   "table",    "tbody",
        "td",         "template", "textarea",   "tfoot",  "th",        "thead",    "title",
        "tr",         "track",    "ul",         "wbr",    "xmp"};
    return kNames.Contains(strName);
}

// Foreign elements that the parser counts as special and that bound its scopes.
bool IsForeignSpecial(Namespace ns, std::string_view strName) {
    return ns == Namespace::Svg
               ? IsOneOf(strName, {"foreignobject", "desc", "title"})
               : IsOneOf(strName, {"mi", "mo", "mn", "ms", "mtext", "annotation-xml"});
}

// Foreign elements whose children are HTML again: the special ones, but a MathML annotation
// only with an HTML encoding.
bool IsIntegrationPoint(Namespace ns, std::string_view strName, bool bHtmlAnnotation) {
    return IsForeignSpecial(ns, strName) && (strName != "annotation-xml" || bHtmlAnnotation);
}

// Start tags that close an open p element.
bool ClosesParagraph(std::string_view strName) {
    static const NameSet kNames{
        "h1",     "h2",         "h3",       "h4",         "h5",      "h6",     "address", "article",
        "aside",  "blockquote", "center",   "details",    "dialog",  "dir",    "div",     "dl",
        "dd",     "dt",         "fieldset", "figcaption", "figure",  "footer", "form",    "header",
        "hgroup", "hr",         "li",       "listing",    "main",    "menu",   "nav",     "ol",
        "p",      "plaintext",  "pre",      "section",    "summary", "ul",     "xmp"};
    return kNames.Contains(strName);
}

// Start tags that leave svg or math content for HTML.
bool LeavesForeignContent(std::string_view strName) {
    static const NameSet kNames{
        "h1",     "h2",   "h3",     "h4",    "h5",   "h6",  "b",       "big",  "blockquote",
        "body",   "br",   "center", "code",  "dd",   "div", "dl",      "dt",   "em",
        "embed",  "head", "hr",     "i",     "img",  "li",  "listing", "menu", "meta",
        "nobr",   "ol",   "p",      "pre",   "ruby", "s",   "small",   "span", "strong",
        "strike", "sub",  "sup",    "table", "tt",   "u",   "ul",      "var"};
    return kNames.Contains(strName);
}

// End tags that close their element, and whatever stands above it, when it is in scope.
bool ClosesByScope(std::string_view strName) {
    static const NameSet kNames{
        "address", "applet", "article", "aside",  "blockquote", "button",  "center",   "dd",
        "details", "dialog", "dir",     "div",    "dl",         "dt",      "fieldset", "figcaption",
        "figure",  "footer", "header",  "hgroup", "listing",    "main",    "marquee",  "menu",
        "nav",     "object", "ol",      "pre",    "section",    "summary", "ul"};
    return kNames.Contains(strName);
}

// The names the parser looks for, without regard to namespace, when it works out its mode.
bool ConfusesModeReset(std::string_view strName) {
    static const NameSet kNames{"body",     "caption", "colgroup", "frameset", "head",
                                "html",     "select",  "table",    "tbody",    "td",
                                "template", "tfoot",   "th",       "thead",    "tr"};
    return kNames.Contains(strName);
}

bool IsTablePart(std::string_view strName) {
    static const NameSet kNames{"caption", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"};
    return kNames.Contains(strName);
}

// Elements whose content the tokenizer reads as text up to their own end tag (plaintext: to
// the end).
bool IsRawText(std::string_view strName) {
    static const NameSet kNames{"iframe", "noembed",  "noframes", "plaintext", "script",
                                "style",  "textarea", "title",    "xmp"};
    return kNames.Contains(strName);
}

} // namespace NavmarkBrowser::Markup
