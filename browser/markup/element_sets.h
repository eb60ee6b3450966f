// The sets of elements that the HTML parser treats alike, as the markup limits follow it.
#pragma once

#include <initializer_list>
#include <string_view>

namespace NavmarkBrowser::Markup {

// The namespace an element is in.
enum class Namespace { Html, Svg, MathMl };

// True when strName is one of names (for the short lists). Inline, so that each comparison
// with a name written in the call is one of lengths first, then of those few bytes.
inline bool IsOneOf(std::string_view strName, std::initializer_list<std::string_view> names) {
    for (const std::string_view strEach : names) {
        if (strEach == strName) {
            return true;
        }
    }
    return false;
}

// Elements that have no content and no end tag.
bool IsVoid(std::string_view strName);

// h1 to h6.
bool IsHeading(std::string_view strName);

// The elements that the parser keeps in its list of active formatting elements.
bool IsFormatting(std::string_view strName);

// The elements that put a marker in that list, so that formatting opened inside them is not
// reopened outside.
bool PutsMarker(std::string_view strName);

// HTML start tags that do not reopen the formatting elements that were closed before their
// end tags.
bool KeepsFormattingClosed(std::string_view strName);

// The HTML elements the parser counts as special: they bound the search of most end tags.
bool IsSpecialHtml(std::string_view strName);

// Foreign elements that the parser counts as special and that bound its scopes.
bool IsForeignSpecial(Namespace ns, std::string_view strName);

// Foreign elements whose children are HTML again: the special ones, but a MathML annotation
// only with an HTML encoding.
bool IsIntegrationPoint(Namespace ns, std::string_view strName, bool bHtmlAnnotation);

// Start tags that close an open p element.
bool ClosesParagraph(std::string_view strName);

// Start tags that leave svg or math content for HTML.
bool LeavesForeignContent(std::string_view strName);

// End tags that close their element, and whatever stands above it, when it is in scope.
bool ClosesByScope(std::string_view strName);

// The names the parser looks for, without regard to namespace, when it works out its mode.
bool ConfusesModeReset(std::string_view strName);

// The parts of a table other than the table itself.
bool IsTablePart(std::string_view strName);

// Elements whose content the tokenizer reads as text up to their own end tag (plaintext: to
// the end).
bool IsRawText(std::string_view strName);

} // namespace NavmarkBrowser::Markup
