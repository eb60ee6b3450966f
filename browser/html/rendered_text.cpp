#include "browser/html/rendered_text.h"

#include "browser/html/parsed_html.h"
#include "browser/text/utf_text.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace NavmarkBrowser {

namespace {

// Elements that render none of their content.
constexpr std::array kUnrendered{
    GUMBO_TAG_HEAD,     GUMBO_TAG_TITLE,    GUMBO_TAG_SCRIPT,   GUMBO_TAG_STYLE, GUMBO_TAG_NOSCRIPT,
    GUMBO_TAG_NOFRAMES, GUMBO_TAG_TEMPLATE, GUMBO_TAG_IFRAME,   GUMBO_TAG_FRAME, GUMBO_TAG_FRAMESET,
    GUMBO_TAG_OBJECT,   GUMBO_TAG_EMBED,    GUMBO_TAG_APPLET,   GUMBO_TAG_IMG,   GUMBO_TAG_IMAGE,
    GUMBO_TAG_INPUT,    GUMBO_TAG_SELECT,   GUMBO_TAG_TEXTAREA, GUMBO_TAG_AREA,  GUMBO_TAG_PARAM,
    GUMBO_TAG_SOURCE,   GUMBO_TAG_TRACK,    GUMBO_TAG_AUDIO,    GUMBO_TAG_VIDEO, GUMBO_TAG_CANVAS,
    GUMBO_TAG_DATALIST, GUMBO_TAG_META,     GUMBO_TAG_LINK,     GUMBO_TAG_BASE,  GUMBO_TAG_NOEMBED,
    GUMBO_TAG_RP,       GUMBO_TAG_METER};

// Elements that stand on lines of their own.
constexpr std::array kBlocks{
    GUMBO_TAG_ADDRESS,  GUMBO_TAG_ARTICLE,    GUMBO_TAG_ASIDE,     GUMBO_TAG_BLOCKQUOTE,
    GUMBO_TAG_BODY,     GUMBO_TAG_CENTER,     GUMBO_TAG_DD,        GUMBO_TAG_DETAILS,
    GUMBO_TAG_DIR,      GUMBO_TAG_DIV,        GUMBO_TAG_DL,        GUMBO_TAG_DT,
    GUMBO_TAG_FIELDSET, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,    GUMBO_TAG_FOOTER,
    GUMBO_TAG_FORM,     GUMBO_TAG_H1,         GUMBO_TAG_H2,        GUMBO_TAG_H3,
    GUMBO_TAG_H4,       GUMBO_TAG_H5,         GUMBO_TAG_H6,        GUMBO_TAG_HEADER,
    GUMBO_TAG_HGROUP,   GUMBO_TAG_HR,         GUMBO_TAG_LEGEND,    GUMBO_TAG_LI,
    GUMBO_TAG_LISTING,  GUMBO_TAG_MAIN,       GUMBO_TAG_MENU,      GUMBO_TAG_NAV,
    GUMBO_TAG_OL,       GUMBO_TAG_P,          GUMBO_TAG_PLAINTEXT, GUMBO_TAG_PRE,
    GUMBO_TAG_SECTION,  GUMBO_TAG_SUMMARY,    GUMBO_TAG_TABLE,     GUMBO_TAG_CAPTION,
    GUMBO_TAG_TR,       GUMBO_TAG_UL,         GUMBO_TAG_XMP};

// Their text keeps its white space and line feeds; a white-space style is not looked at.
constexpr std::array kPreformatted{GUMBO_TAG_PRE, GUMBO_TAG_LISTING, GUMBO_TAG_XMP,
                                   GUMBO_TAG_PLAINTEXT};

template <std::size_t N>
bool IsOneOf(const GumboNode& element, const std::array<GumboTag, N>& arrayTags) {
    // Tags are compared in the HTML namespace alone, so a title inside svg does not match
    // kUnrendered.
    return element.v.element.tag_namespace == GUMBO_NAMESPACE_HTML &&
           std::find(arrayTags.begin(), arrayTags.end(), element.v.element.tag) != arrayTags.end();
}

// How an inline style lays the element out, as far as its text is concerned.
enum class StyleDisplay { Unstyled, Hidden, Block, Cell, Inline };

// What the display and visibility declarations of an inline style decide (the last one of each
// property, unless an earlier one is !important): display:none or visibility:hidden hide the
// element; a block-level display puts it on lines of its own, a table cell's separates it by a
// tab, an inline one keeps it in the line.
StyleDisplay InlineStyleDisplay(std::string_view strStyle) {
    struct Declared {
        std::string strValue;
        bool bImportant = false;
    };
    Declared display;
    Declared visibility;
    while (!strStyle.empty()) {
        const std::size_t nEnd = std::min(strStyle.find(';'), strStyle.size());
        const std::string_view strDeclaration = strStyle.substr(0, nEnd);
        // Drops the declaration and its semicolon; the last one may have none, hence the bounds.
        strStyle.remove_prefix(std::min(nEnd + 1, strStyle.size()));
        const std::size_t nColon = strDeclaration.find(':');
        if (nColon == std::string_view::npos) {
            continue;
        }
        const std::string strProperty =
            AsciiLower(TrimAsciiWhitespace(strDeclaration.substr(0, nColon)));
        Declared declared{AsciiLower(TrimAsciiWhitespace(strDeclaration.substr(nColon + 1)))};
        // From none !important it keeps none and sets the flag.
        if (const std::size_t nImportant = declared.strValue.find("!important");
            nImportant != std::string::npos) {
            declared.strValue =
                std::string(TrimAsciiWhitespace(declared.strValue.substr(0, nImportant)));
            declared.bImportant = true;
        }
        Declared* pTarget = strProperty == "display"      ? &display
                            : strProperty == "visibility" ? &visibility
                                                          : nullptr;
        // In display:none !important; display:block the second declaration loses, so the element
        // stays hidden.
        if (pTarget != nullptr && (declared.bImportant || !pTarget->bImportant)) {
            *pTarget = std::move(declared);
        }
    }
    const std::string& strDisplay = display.strValue;
    // Tested before the layouts: display:block with visibility:hidden is hidden.
    if (strDisplay == "none" || visibility.strValue == "hidden" ||
        visibility.strValue == "collapse") {
        return StyleDisplay::Hidden;
    }
    if (strDisplay == "block" || strDisplay == "list-item" || strDisplay == "flex" ||
        strDisplay == "grid" || strDisplay == "table" || strDisplay == "flow-root" ||
        strDisplay == "table-row" || strDisplay == "table-caption") {
        return StyleDisplay::Block;
    }
    if (strDisplay == "table-cell") {
        return StyleDisplay::Cell;
    }
    if (strDisplay.starts_with("inline") || strDisplay == "contents") {
        return StyleDisplay::Inline;
    }
    // No display given, or one not listed above: the tag decides.
    return StyleDisplay::Unstyled;
}

StyleDisplay DisplayOf(const GumboNode& element) {
    const std::optional<std::string> optStyle = AttributeValue(element, "style");
    return optStyle ? InlineStyleDisplay(*optStyle) : StyleDisplay::Unstyled;
}

// Inside preformatted text: the element itself or one of its ancestors keeps white space.
bool InPreformatted(const GumboNode& element) {
    // Needed for the element the walk starts at; below it RenderedText hands the flag down from
    // level to level.
    for (const GumboNode* pNode = &element; pNode != nullptr; pNode = pNode->parent) {
        if (IsElement(*pNode) && IsOneOf(*pNode, kPreformatted)) {
            return true;
        }
    }
    return false;
}

// Gumbo does not know the dialog element by its tag.
bool IsDialog(const GumboNode& element) {
    return UpperTagName(element) == "DIALOG";
}

// A table cell, by its tag or its inline style.
bool IsCell(const GumboNode& element) {
    const StyleDisplay display = DisplayOf(element);
    // The style outranks the tag: a td with display:block is no cell, a div with
    // display:table-cell is one.
    if (display != StyleDisplay::Unstyled) {
        return display == StyleDisplay::Cell;
    }
    return IsElement(element, GUMBO_TAG_TD) || IsElement(element, GUMBO_TAG_TH);
}

// On lines of its own, by its tag or its inline style.
bool IsBlock(const GumboNode& element) {
    const StyleDisplay display = DisplayOf(element);
    if (display != StyleDisplay::Unstyled) {
        return display == StyleDisplay::Block;
    }
    return IsOneOf(element, kBlocks) || IsDialog(element);
}

// The child that a closed details element shows (its first summary), or null; only called for
// details elements without the open attribute.
const GumboNode* ShownSummary(const GumboNode& details) {
    const GumboVector& children = ChildrenOf(details);
    for (unsigned int n = 0; n < children.length; ++n) {
        const GumboNode& child = ChildAt(children, n);
        if (IsElement(child, GUMBO_TAG_SUMMARY)) {
            return &child;
        }
    }
    return nullptr;
}

bool IsClosedDetails(const GumboNode& element) {
    return IsElement(element, GUMBO_TAG_DETAILS) && !HasAttribute(element, "open");
}

// Builds the rendered text from the walk's events, in UTF-8.
class TextLines {
public:
    void Text(std::string_view str, bool bPreformatted) {
        std::size_t nAt = 0;
        while (nAt < str.size()) {
            const char ch = str[nAt];
            if (bPreformatted ? ch == '\n' : IsAsciiWhitespace(ch)) {
                if (bPreformatted) {
                    LineBreak();
                } else {
                    m_bSpace = true;
                }
                ++nAt;
                continue;
            }
            // A run of visible characters: what comes before it is settled by its first one;
            // the others follow it as they are.
            std::size_t nEnd = nAt + 1;
            while (nEnd < str.size() &&
                   !(bPreformatted ? str[nEnd] == '\n' : IsAsciiWhitespace(str[nEnd]))) {
                ++nEnd;
            }
            Visible(ch);
            m_strText.append(str.substr(nAt + 1, nEnd - nAt - 1));
            nAt = nEnd;
        }
    }

    void LineBreak() {
        // A block edge still pending ends its line first: a div holding a, then a br, then b give
        // a, an empty line and b.
        FlushBlockEdge();
        m_strText += "\r\n";
        m_bSpace = false;
        m_bTab = false;
    }

    // The edge of a block: a line break between content before it and content after it.
    void BlockEdge() {
        // Written by the next visible character or line break, so the end of one block and the
        // start of the next give one break, and an edge at the very end gives none.
        m_bBlockEdge = true;
        m_bSpace = false;
        m_bTab = false;
    }

    void CellEnd() {
        // The tab waits for the next cell's text; after the last cell of a row, the row's
        // BlockEdge clears it.
        m_bTab = true;
        m_bSpace = false;
    }

    std::string Finish() {
        // White space after the last text is kept as one space; white space alone leaves the text
        // empty. A pending tab or block edge is dropped.
        if (m_bSpace && !m_strText.empty() && !AtLineStart()) {
            m_strText += ' ';
        }
        return std::move(m_strText);
    }

private:
    bool AtLineStart() const {
        // False for empty text, which callers test separately where it matters.
        return m_strText.size() >= 2 && m_strText.compare(m_strText.size() - 2, 2, "\r\n") == 0;
    }

    void FlushBlockEdge() {
        if (m_bBlockEdge && !m_strText.empty() && !AtLineStart()) {
            m_strText += "\r\n";
            m_bSpace = false;
            m_bTab = false;
        }
        m_bBlockEdge = false;
    }

    void Visible(char ch) {
        FlushBlockEdge();
        // A tab swallows a pending space, so white space in the markup between two cells does not
        // show.
        if (m_bTab && !m_strText.empty() && !AtLineStart()) {
            m_strText += '\t';
            m_bSpace = false;
        }
        m_bTab = false;
        // Empty text is not excluded here, so white space before the first character is kept as
        // one space.
        if (m_bSpace && !AtLineStart()) {
            m_strText += ' ';
        }
        m_bSpace = false;
        m_strText += ch;
    }

    std::string m_strText;
    // Separators waiting for the next visible character; a block edge outranks a tab, and a tab a
    // space.
    bool m_bSpace = false;
    bool m_bBlockEdge = false;
    bool m_bTab = false;
};

bool IsText(const GumboNode& node) {
    return node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE ||
           node.type == GUMBO_NODE_CDATA;
}

// Whether the element's children are all text or comments.
bool HoldsOnlyText(const GumboNode& element) {
    const GumboVector& children = ChildrenOf(element);
    for (unsigned int n = 0; n < children.length; ++n) {
        const GumboNode& child = ChildAt(children, n);
        if (!IsText(child) && child.type != GUMBO_NODE_COMMENT) {
            return false;
        }
    }
    return true;
}

// A text node's text, with the shielded code points back in place.
void AddText(TextLines& lines, const GumboNode& text, bool bPreformatted) {
    std::string strRestored;
    lines.Text(RestoredView(text.v.text.text, strRestored), bPreformatted);
}

// Whether text renders as itself outside preformatted text: it neither begins nor ends with
// white space, and its only white space is single spaces between visible characters.
bool RendersAsItself(std::string_view str) {
    if (str.empty() || IsAsciiWhitespace(str.front()) || IsAsciiWhitespace(str.back())) {
        return false;
    }
    for (std::size_t n = 1; n + 1 < str.size(); ++n) {
        if (IsAsciiWhitespace(str[n]) && (str[n] != ' ' || IsAsciiWhitespace(str[n + 1]))) {
            return false;
        }
    }
    return true;
}

// The one child, text and no comment, of an element that holds nothing else; null otherwise.
const GumboNode* OnlyTextChild(const GumboNode& element) {
    const GumboVector& children = ChildrenOf(element);
    if (children.length != 1) {
        return nullptr;
    }
    const GumboNode& child = ChildAt(children, 0);
    return IsText(child) ? &child : nullptr;
}

std::optional<std::string> Finished(TextLines& lines) {
    std::string strText = lines.Finish();
    if (strText.empty()) {
        return std::nullopt;
    }
    return strText;
}

} // namespace

bool IsHiddenElement(const GumboNode& element) {
    // The presence of hidden counts, whatever its value; a display style does not bring the
    // element back.
    if (IsOneOf(element, kUnrendered) || HasAttribute(element, "hidden") ||
        (IsDialog(element) && !HasAttribute(element, "open"))) {
        return true;
    }
    return DisplayOf(element) == StyleDisplay::Hidden;
}

OptionalText RenderedText(const GumboNode& element) {
    const std::optional<std::string> optText = RenderedTextUtf8(element);
    if (!optText) {
        return std::nullopt;
    }
    return NavmarkText::WideFromUtf8(*optText);
}

std::optional<std::string> RenderedTextUtf8(const GumboNode& element) {
    struct Level {
        const GumboNode* pElement;
        unsigned int nNext;
        bool bPreformatted;
        // A closed details element shows only this child of its own (null: all children).
        const GumboNode* pOnlyChild;
        bool bClosedDetails;
    };
    const auto fnLevel = [](const GumboNode& levelElement, bool bPreformatted) {
        const bool bClosed = IsClosedDetails(levelElement);
        return Level{&levelElement, 0, bPreformatted,
                     bClosed ? ShownSummary(levelElement) : nullptr, bClosed};
    };
    TextLines lines;
    const bool bPreformattedHere = InPreformatted(element);
    // Most links hold only text: their children are taken in order, without the walk's stack.
    if (HoldsOnlyText(element) && !IsClosedDetails(element)) {
        // Most of those hold one text that renders as it is written: it is converted directly.
        if (const GumboNode* pText = OnlyTextChild(element);
            pText != nullptr && !bPreformattedHere) {
            const std::string_view strText(pText->v.text.text);
            if (!HoldsShielded(strText) && RendersAsItself(strText)) {
                return std::string(strText);
            }
        }
        const GumboVector& children = ChildrenOf(element);
        for (unsigned int n = 0; n < children.length; ++n) {
            const GumboNode& child = ChildAt(children, n);
            if (child.type != GUMBO_NODE_COMMENT) {
                AddText(lines, child, bPreformattedHere);
            }
        }
        return Finished(lines);
    }
    std::vector<Level> vecStack{fnLevel(element, bPreformattedHere)};
    while (!vecStack.empty()) {
        Level& level = vecStack.back();
        const GumboVector& children = ChildrenOf(*level.pElement);
        if (level.nNext == children.length) {
            const GumboNode& done = *level.pElement;
            vecStack.pop_back();
            if (&done != &element && IsBlock(done)) {
                lines.BlockEdge();
            } else if (&done != &element && IsCell(done)) {
                lines.CellEnd();
            }
            continue;
        }
        const bool bPreformatted = level.bPreformatted;
        const GumboNode& child = ChildAt(children, level.nNext++);
        if (level.bClosedDetails && &child != level.pOnlyChild) {
            continue;
        }
        if (IsText(child)) {
            AddText(lines, child, bPreformatted);
        } else if (IsElement(child, GUMBO_TAG_BR)) {
            lines.LineBreak();
        } else if (IsElement(child) && !IsHiddenElement(child)) {
            if (IsBlock(child)) {
                lines.BlockEdge();
            }
            vecStack.push_back(fnLevel(child, bPreformatted || IsOneOf(child, kPreformatted)));
        }
    }
    return Finished(lines);
}

} // namespace NavmarkBrowser
