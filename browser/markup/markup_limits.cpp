#include "browser/markup/markup_limits.h"

#include "browser/markup/element_sets.h"
#include "browser/markup/markup_edit.h"
#include "browser/markup/open_elements.h"
#include "browser/text/ascii.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace NavmarkBrowser {

using namespace std::string_view_literals;

namespace {

using namespace Markup;

constexpr std::size_t kMaxInsertedNameLength = 32;

struct Tag {
    std::size_t nBegin = 0;      // the '<'
    std::size_t nEnd = 0;        // just past the '>'
    std::size_t nAttributes = 0; // just past the name
    std::string strName;
    bool bEnd = false;
    bool bSelfClosing = false;
    bool bFontLeavesForeign = false; // a font start tag with color, face or size
    bool bHtmlAnnotation = false;    // an annotation-xml whose encoding is HTML
};

class MarkupLimiter {
public:
    MarkupLimiter(std::string strHtml, const MarkupLimits& limits)
        : m_edit(std::move(strHtml)), m_src(m_edit.Source()), m_limits(limits) {}

    LimitedMarkup Run() && {
        std::size_t nAt = 0;
        while (nAt < m_src.size()) {
            nAt = Step(nAt);
        }
        m_result.strHtml = std::move(m_edit).Finish();
        return std::move(m_result);
    }

private:
    std::size_t Find(std::string_view strWhat, std::size_t nFrom) const {
        const std::size_t nAt = m_src.find(strWhat, nFrom);
        return nAt == std::string_view::npos ? m_src.size() : nAt;
    }

    // Reads from one '<' (or text) to where the next token may begin.
    std::size_t Step(std::size_t nAt) {
        const std::size_t nLt = std::min(m_src.find('<', nAt), m_src.size());
        if (nLt > nAt) {
            Text(nAt, nLt);
        }
        if (nLt + 1 >= m_src.size()) {
            return m_src.size();
        }
        const char ch = m_src[nLt + 1];
        if (ch == '!') {
            if (m_src.substr(nLt, 4) == "<!--") {
                return EndOfComment(nLt + 4);
            }
            if (m_elements.ChildrenForeign() && m_src.substr(nLt, 9) == "<![CDATA[") {
                return std::min(m_src.size(), Find("]]>", nLt + 9) + 3);
            }
            return std::min(m_src.size(), Find(">", nLt) + 1);
        }
        if (ch == '?') {
            return std::min(m_src.size(), Find(">", nLt) + 1);
        }
        if (ch == '/') {
            if (nLt + 2 < m_src.size() && IsAsciiAlpha(m_src[nLt + 2])) {
                Tag tag;
                tag.bEnd = true;
                if (!ReadTag(nLt, nLt + 2, tag)) {
                    return m_src.size();
                }
                EndTag(tag);
                return tag.nEnd;
            }
            return std::min(m_src.size(), Find(">", nLt) + 1);
        }
        if (!IsAsciiAlpha(ch)) {
            Text(nLt, nLt + 1);
            return nLt + 1;
        }
        Tag tag;
        if (!ReadTag(nLt, nLt + 1, tag)) {
            return m_src.size();
        }
        return StartTag(tag);
    }

    // Text in HTML content reopens the formatting elements closed before their end tags, but
    // white space directly in a table, where it stays in the table.
    void Text(std::size_t nFrom, std::size_t nTo) {
        if (m_elements.ChildrenForeign() || m_elements.SelectInScope() >= 0) {
            return;
        }
        if (!m_elements.Empty() &&
            IsOneOf(m_elements.Top().strName, {"table", "tbody", "tfoot", "thead", "tr"})) {
            bool bSpace = true;
            for (std::size_t i = nFrom; i < nTo && bSpace; ++i) {
                bSpace = IsAsciiWhitespace(m_src[i]);
            }
            if (bSpace) {
                return;
            }
        }
        m_elements.ReopenFormatting();
    }

    std::size_t EndOfComment(std::size_t nAt) const {
        if (m_src.substr(nAt, 1) == ">") {
            return nAt + 1;
        }
        if (m_src.substr(nAt, 2) == "->") {
            return nAt + 2;
        }
        for (;;) {
            const std::size_t nDashes = Find("--", nAt);
            if (nDashes >= m_src.size()) {
                return m_src.size();
            }
            if (m_src.substr(nDashes + 2, 1) == ">") {
                return nDashes + 3;
            }
            if (m_src.substr(nDashes + 2, 2) == "!>") {
                return nDashes + 4;
            }
            nAt = nDashes + 1;
        }
    }

    // Reads a tag's name and attributes; false when the markup ends inside it (the tokenizer
    // then drops it). Attributes of a start tag beyond the limit are removed.
    bool ReadTag(std::size_t nLt, std::size_t nName, Tag& tag) {
        tag.nBegin = nLt;
        std::size_t nAt = nName;
        while (nAt < m_src.size() && !IsAsciiWhitespace(m_src[nAt]) && m_src[nAt] != '/' &&
               m_src[nAt] != '>') {
            tag.strName.push_back(AsciiLowerChar(m_src[nAt++]));
        }
        tag.nAttributes = nAt;
        std::size_t nAttributes = 0;
        bool bHaveEncoding = false;
        for (;;) {
            while (nAt < m_src.size() && IsAsciiWhitespace(m_src[nAt])) {
                ++nAt;
            }
            if (nAt >= m_src.size()) {
                return false;
            }
            if (m_src[nAt] == '>') {
                tag.nEnd = nAt + 1;
                return true;
            }
            if (m_src[nAt] == '/') {
                if (m_src.substr(nAt, 2) == "/>") {
                    tag.bSelfClosing = true;
                    tag.nEnd = nAt + 2;
                    return true;
                }
                ++nAt;
                continue;
            }
            const std::size_t nAttribute = nAt;
            std::string strAttribute(1, AsciiLowerChar(m_src[nAt++]));
            while (nAt < m_src.size() && !IsAsciiWhitespace(m_src[nAt]) && m_src[nAt] != '/' &&
                   m_src[nAt] != '>' && m_src[nAt] != '=') {
                if (strAttribute.size() < 9) { // longer than any name looked for
                    strAttribute.push_back(AsciiLowerChar(m_src[nAt]));
                }
                ++nAt;
            }
            std::size_t nAfterName = nAt;
            while (nAfterName < m_src.size() && IsAsciiWhitespace(m_src[nAfterName])) {
                ++nAfterName;
            }
            if (nAfterName < m_src.size() && m_src[nAfterName] == '=') {
                nAt = nAfterName + 1;
                while (nAt < m_src.size() && IsAsciiWhitespace(m_src[nAt])) {
                    ++nAt;
                }
                std::size_t nValue = nAt;
                std::size_t nValueEnd = nAt;
                if (nAt < m_src.size() && (m_src[nAt] == '"' || m_src[nAt] == '\'')) {
                    const std::size_t nClose = m_src.find(m_src[nAt], nAt + 1);
                    if (nClose == std::string_view::npos) {
                        return false;
                    }
                    nValue = nAt + 1;
                    nValueEnd = nClose;
                    nAt = nClose + 1;
                } else {
                    while (nAt < m_src.size() && !IsAsciiWhitespace(m_src[nAt]) &&
                           m_src[nAt] != '>') {
                        ++nAt;
                    }
                    nValueEnd = nAt;
                }
                if (tag.strName == "annotation-xml"sv && strAttribute == "encoding" &&
                    !bHaveEncoding && (tag.bEnd || nAttributes < m_limits.nMaxAttributes)) {
                    bHaveEncoding = true;
                    std::string strValue;
                    for (std::size_t i = nValue; i < nValueEnd && strValue.size() < 22; ++i) {
                        strValue.push_back(AsciiLowerChar(m_src[i]));
                    }
                    tag.bHtmlAnnotation =
                        strValue == "text/html" || strValue == "application/xhtml+xml";
                }
            }
            if (!tag.bEnd && ++nAttributes > m_limits.nMaxAttributes) {
                m_edit.Remove(nAttribute, nAt);
                m_result.bAttributesLeftOut = true;
            } else if (tag.strName == "font"sv &&
                       IsOneOf(strAttribute, {"color", "face", "size"})) {
                tag.bFontLeavesForeign = true;
            }
        }
    }

    void Drop(const Tag& tag) { m_edit.Remove(tag.nBegin, tag.nEnd); }

    // The mixes the model cannot follow exactly: HTML table parts, selects, templates,
    // framesets or raw text elements within svg or MathML content, svg or MathML content within a
    // table, select or template, and raw text elements, templates or selects within a select.
    void NoteUnsure(std::string_view strName, bool bStaysForeign) {
        if (bStaysForeign) {
            return;
        }
        // The open elements are looked at only for the names concerned, so that ordinary
        // markup pays a few name comparisons per start tag.
        if (strName == "svg" || strName == "math") {
            m_result.bModelUnsure =
                m_result.bModelUnsure || m_elements.Nearest({"table", "select", "template"}) >= 0;
            return;
        }
        if (m_result.bModelUnsure ||
            !(IsRawText(strName) ||
              IsOneOf(strName, {"table", "caption", "colgroup", "col", "tbody", "thead", "tfoot",
                                "tr", "td", "th", "select", "template", "frameset"}))) {
            return;
        }
        m_result.bModelUnsure = m_elements.Nearest({"svg", "math"}) >= 0 ||
                                (strName != "table" && m_elements.SelectInScope() >= 0);
    }

    // At the nesting limit, ends the innermost element with an end tag in the markup, so that
    // the new element becomes its sibling; where the end tag would not end it (or its name is
    // too long to repeat), leaves the new start tag out. False: left out.
    bool MakeRoom(const Tag& tag) {
        if (m_elements.Size() < m_limits.nMaxNesting) {
            return true;
        }
        m_result.bNestingLimited = true;
        const std::size_t nOpen = m_elements.Size();
        if (nOpen > 0 && m_elements.Top().strName.size() <= kMaxInsertedNameLength) {
            Tag end;
            end.bEnd = true;
            end.strName = m_elements.Top().strName;
            EndTag(end);
            if (m_elements.Size() < nOpen) {
                m_edit.Insert(tag.nBegin, "</" + end.strName + ">");
                return true;
            }
        }
        Drop(tag);
        return false;
    }

    void Open(const Tag& tag, bool bForeign) {
        if (!bForeign && IsFormatting(tag.strName)) {
            m_elements.PushFormatting(tag.strName,
                                      m_src.substr(tag.nAttributes, tag.nEnd - tag.nAttributes));
            return;
        }
        m_elements.Push(tag.strName, bForeign, tag.bHtmlAnnotation);
        if (!bForeign && PutsMarker(tag.strName)) {
            m_elements.PutMarker();
        }
    }

    std::size_t StartTag(Tag& tag) {
        std::string_view strName = tag.strName;
        // In svg or math content every start tag that stays there opens an element unless it
        // closes itself, whatever its name (void and document names included).
        const auto staysForeign = [&] {
            return m_elements.ChildrenForeign() && !LeavesForeignContent(strName) &&
                   !(strName == "font" && tag.bFontLeavesForeign);
        };
        bool bStaysForeign = staysForeign();
        NoteUnsure(strName, bStaysForeign);
        const bool bMayOpen = bStaysForeign
                                  ? !tag.bSelfClosing
                                  : !IsVoid(strName) && !IsOneOf(strName, {"html", "head", "body"});
        if (bMayOpen && !MakeRoom(tag)) {
            return tag.nEnd;
        }
        // The end tag that made room may have left or entered svg or math content.
        bStaysForeign = staysForeign();
        if (m_elements.ChildrenForeign()) {
            if (bStaysForeign) {
                if (!tag.bSelfClosing && ConfusesModeReset(strName)) {
                    // The parser takes an open svg or MathML element of such a name for the
                    // HTML one when it works out its mode again (after a template, a table or
                    // a select ends), and then fails an assertion and ends the process. It
                    // means nothing in svg or MathML, so it is left out (its content stays).
                    Drop(tag);
                } else if (!tag.bSelfClosing) {
                    Open(tag, true);
                }
                return tag.nEnd;
            }
            if (IsFormatting(strName) &&
                m_elements.FormattingEntries() >= m_limits.nMaxOpenFormatting) {
                // Left out, so it must not end the svg or math content either.
                Drop(tag);
                m_result.bFormattingLeftOut = true;
                return tag.nEnd;
            }
            while (m_elements.ChildrenForeign()) {
                m_elements.Pop();
            }
        }
        if (strName == "image") {
            strName = "img";
        }
        if (IsOneOf(strName, {"html", "head", "body"})) {
            return tag.nEnd;
        }
        if (strName == "select" && (m_elements.Nearest(std::string("svg")) >= 0 ||
                                    m_elements.Nearest(std::string("math")) >= 0)) {
            // Also an HTML select within svg or MathML content (in its text, a title or a
            // description) can make the parser fail an assertion; it is left out the same way.
            Drop(tag);
            return tag.nEnd;
        }
        if (strName == "form" &&
            m_elements.CountOpen("form", m_limits.nMaxNestedForms) >= m_limits.nMaxNestedForms) {
            // Left out before anything else: the parser then never sees it.
            Drop(tag);
            m_result.bFormsLeftOut = true;
            return tag.nEnd;
        }
        const int nSelect = m_elements.SelectInScope();
        const bool bInSelect = nSelect >= 0;
        if (bInSelect) {
            if (IsOneOf(strName, {"select", "input", "keygen", "textarea"})) {
                m_elements.PopTo(nSelect);
                if (strName != "textarea") {
                    return tag.nEnd;
                }
            } else if ((IsTablePart(strName) || strName == "table") && TableInScope() >= 0) {
                m_elements.PopTo(nSelect); // a select in a table ends where the table goes on
            } else if (!IsOneOf(strName, {"option", "optgroup", "script", "template"})) {
                return tag.nEnd; // a select holds nothing else
            }
            if (strName == "optgroup" && m_elements.TopIs("option")) {
                m_elements.Pop();
            }
            if (strName == "optgroup" && m_elements.TopIs("optgroup")) {
                m_elements.Pop();
            }
        }
        if (const int nTemplate = m_elements.Nearest(std::string("template")); nTemplate >= 0) {
            // A template whose first start tag is a col takes only cols and templates; the
            // parser ignores the rest (raw text elements included).
            bool& bColumnsOnly = m_elements.TemplateColumnsOnly(nTemplate);
            if (!m_elements.TemplateStarted(nTemplate)) {
                bColumnsOnly = strName == "col";
            }
            if (bColumnsOnly && strName != "template") {
                return tag.nEnd;
            }
            // Inside a template every element opens where it stands, and nothing is implied.
            if (!KeepsFormattingClosed(strName) && !bInSelect) {
                m_elements.ReopenFormatting();
            }
            if (IsVoid(strName)) {
                return tag.nEnd;
            }
            if (IsFormatting(strName) && !CountFormatting(tag)) {
                return tag.nEnd;
            }
            Open(tag, false);
            return AfterOpening(tag);
        }
        // A frameset opens as any element does, whether or not the parser lets it replace the
        // body: where it does, the parser ignores what follows but framesets and frames, so
        // following the rest as body content only makes the depth followed deeper.
        if (IsTablePart(strName) || strName == "col") {
            const int nTable = TableInScope();
            if (nTable < 0) {
                return tag.nEnd; // no table to hold it: ignored
            }
            // The parser closes what stands above the table's part that holds the new one.
            int nHolder = nTable;
            if (IsOneOf(strName, {"tr", "td", "th"})) {
                nHolder = std::max(nHolder, m_elements.Nearest({"tbody", "thead", "tfoot"}));
            }
            if (strName == "td" || strName == "th") {
                nHolder = std::max(nHolder, m_elements.Nearest({"tr"}));
            }
            m_elements.PopTo(nHolder + 1);
            // The parser adds the table body and the row that a row or a cell needs; their end
            // tags end the cell.
            if (IsOneOf(strName, {"tr", "td", "th"}) && m_elements.TopIs("table")) {
                m_elements.Push("tbody", false);
            }
            if ((strName == "td" || strName == "th") && !m_elements.TopIs("tr")) {
                m_elements.Push("tr", false);
            }
        }
        const bool bReopens = !KeepsFormattingClosed(strName) && !bInSelect;
        if (IsVoid(strName)) {
            if (bReopens) {
                m_elements.ReopenFormatting();
            }
            return tag.nEnd;
        }
        if (strName == "table") {
            const int nTable = TableInScope();
            if (nTable >= 0 && nTable > m_elements.Nearest({"td", "th", "caption"})) {
                m_elements.PopTo(nTable); // a table directly in a table closes it
            }
        }
        ImpliedEnds(strName);
        if (strName == "a") {
            m_elements.Adopt(strName); // an a element still open is closed first
        }
        if (bReopens) {
            m_elements.ReopenFormatting();
        }
        if (strName == "nobr" &&
            m_elements.Nearest(std::string("nobr")) >=
                m_elements.At(&OpenElements::Element::nScope) &&
            m_elements.Nearest(std::string("nobr")) >= 0) {
            m_elements.Adopt(strName);
            m_elements.ReopenFormatting();
        }
        if (strName == "form") {
            m_bFormPointer = true;
        }
        if (IsFormatting(strName) && !CountFormatting(tag)) {
            return tag.nEnd;
        }
        Open(tag, false);
        return AfterOpening(tag);
    }

    // Counts a formatting element that opens; false: one too many, left out.
    bool CountFormatting(const Tag& tag) {
        if (m_elements.FormattingEntries() >= m_limits.nMaxOpenFormatting) {
            Drop(tag);
            m_result.bFormattingLeftOut = true;
            return false;
        }
        return true;
    }

    // Where the next token begins after an HTML element opened.
    // Raw text is passed over while the tags held by that of the rarely used elements (xmp,
    // plaintext...) stay within a budget of the nesting limit for the whole document; past
    // that, all raw text is followed as markup. Where the parser ignored a start tag that the
    // limiter took for raw text (in a select, say), the text is markup to the parser, and the
    // budget bounds what the limiter missed; once raw text is followed, none can hide markup.
    std::size_t AfterOpening(const Tag& tag) {
        if (!IsRawText(tag.strName) || m_bRawTextFollowed) {
            return tag.nEnd;
        }
        if (IsOneOf(tag.strName, {"script", "style", "textarea", "title"})) {
            return EndOfRawText(tag.strName, tag.nEnd);
        }
        const std::size_t nClose =
            tag.strName == "plaintext" ? m_src.size() : EndOfRawText(tag.strName, tag.nEnd);
        for (std::size_t i = tag.nEnd; i + 1 < nClose; ++i) {
            if (m_src[i] == '<' && IsAsciiAlpha(m_src[i + 1]) &&
                ++m_nRawTextTags > m_limits.nMaxNesting) {
                m_bRawTextFollowed = true;
                return tag.nEnd;
            }
        }
        return nClose;
    }

    // The end tags that a start tag implies, where the parser surely closes them.
    void ImpliedEnds(std::string_view strName) {
        if (strName == "li") {
            const int nLi = m_elements.Nearest(std::string("li"));
            if (nLi >= 0 && nLi > m_elements.At(&OpenElements::Element::nLiStop)) {
                m_elements.PopTo(nLi);
            }
        } else if (strName == "dd" || strName == "dt") {
            const int nItem = m_elements.Nearest({"dd", "dt"});
            if (nItem >= 0 && nItem > m_elements.At(&OpenElements::Element::nDdStop)) {
                m_elements.PopTo(nItem);
            }
        }
        if (ClosesParagraph(strName)) {
            PopIfInScope("p", &OpenElements::Element::nButtonScope);
        }
        if (strName == "button") {
            PopIfInScope("button", &OpenElements::Element::nScope);
        }
        if (IsHeading(strName) && !m_elements.Empty() && IsHeading(m_elements.Top().strName)) {
            m_elements.Pop();
        }
        if ((strName == "option" || strName == "optgroup") && m_elements.TopIs("option")) {
            m_elements.Pop();
        }
    }

    bool PopIfInScope(std::string_view strName, int(OpenElements::Element::*pScope)) {
        const int nIndex = m_elements.Nearest(strName);
        if (nIndex >= 0 && nIndex >= m_elements.At(pScope)) {
            m_elements.PopTo(nIndex);
            return true;
        }
        return false;
    }

    // The nearest table, unless a template stands above it; -1: none.
    int TableInScope() const {
        const int nTable = m_elements.Nearest(std::string("table"));
        return nTable > m_elements.Nearest(std::string("template")) ? nTable : -1;
    }

    void EndTag(const Tag& tag) {
        const std::string_view strName = tag.strName;
        if (!m_elements.Empty() && m_elements.Top().bForeign) {
            const int nForeign = m_elements.Nearest(OpenElements::ForeignKey(strName));
            if (nForeign >= 0 && nForeign > m_elements.At(&OpenElements::Element::nHtml)) {
                m_elements.PopTo(nForeign);
                return;
            }
        }
        const int nIndex = m_elements.Nearest(strName);
        if (m_elements.Nearest(std::string("template")) >= 0) {
            // Inside a template the parser switches modes by what it holds; only the innermost
            // element's end tag surely closes it, and the template's closes everything in it.
            if (strName == "template") {
                m_elements.PopTo(m_elements.Nearest(std::string("template")));
                m_elements.ClearToMarker();
            } else if (m_elements.TopIs(strName)) {
                m_elements.Pop();
            }
            return;
        }
        if (IsOneOf(strName, {"html", "head", "body"}) || IsVoid(strName)) {
            return;
        }
        if (const int nSelect = m_elements.SelectInScope(); nSelect >= 0) {
            // A select takes only its own end tags, and a table's that close it.
            if (strName == "select" ||
                ((IsTablePart(strName) || strName == "table") && TableInScope() >= 0)) {
                m_elements.PopTo(nSelect);
                if (strName == "select") {
                    return;
                }
            } else if (!IsOneOf(strName, {"option", "optgroup", "template"})) {
                return;
            }
        }
        if (strName == "form") {
            // The parser may take a form out from under other elements; only the innermost
            // element is surely closed. The first end tag forgets the form, whether it closed it
            // or not (out of scope), and the parser ignores those that follow.
            if (!m_bFormPointer) {
                return;
            }
            m_bFormPointer = false;
            if (m_elements.TopIs(strName)) {
                m_elements.Pop();
            }
            return;
        }
        if (strName == "colgroup" || strName == "option" || strName == "optgroup") {
            if (m_elements.TopIs(strName)) {
                m_elements.Pop();
            }
            return;
        }
        if (IsTablePart(strName) || strName == "table") {
            const int nTable = m_elements.Nearest(std::string("table"));
            const int nBound = strName == "table"
                                   ? m_elements.Nearest(std::string("template"))
                                   : std::max(nTable, m_elements.Nearest(std::string("template")));
            if (nIndex >= 0 && nIndex > nBound) {
                m_elements.PopTo(nIndex);
            }
            return;
        }
        if (strName == "p") {
            PopIfInScope(strName, &OpenElements::Element::nButtonScope);
            return;
        }
        if (strName == "li") {
            PopIfInScope(strName, &OpenElements::Element::nListScope);
            return;
        }
        if (IsHeading(strName)) {
            const int nHeading = m_elements.Nearest({"h1", "h2", "h3", "h4", "h5", "h6"});
            if (nHeading >= 0 && nHeading >= m_elements.At(&OpenElements::Element::nScope)) {
                m_elements.PopTo(nHeading);
            }
            return;
        }
        if (IsOneOf(strName, {"applet", "marquee", "object"})) {
            // The parser closes one of these across the others of the three.
            if (PopIfInScope(strName, &OpenElements::Element::nObjectScope)) {
                m_elements.ClearToMarker();
            }
            return;
        }
        if (ClosesByScope(strName)) {
            PopIfInScope(strName, &OpenElements::Element::nScope);
            return;
        }
        if (IsFormatting(strName) && m_elements.Adopt(strName)) {
            return;
        }
        if (m_elements.ReachableByEndTag(nIndex)) {
            m_elements.PopTo(nIndex);
        }
    }

    // Past the end tag that closes a raw text element (the end tag itself is read as a tag).
    std::size_t EndOfRawText(const std::string& strName, std::size_t nAt) const {
        for (;;) {
            const std::size_t nClose = Find("</", nAt);
            if (nClose >= m_src.size()) {
                return m_src.size();
            }
            const std::size_t nAfter = nClose + 2 + strName.size();
            bool bMatch = nAfter <= m_src.size();
            for (std::size_t i = 0; bMatch && i < strName.size(); ++i) {
                bMatch = AsciiLowerChar(m_src[nClose + 2 + i]) == strName[i];
            }
            if (bMatch && (nAfter == m_src.size() || IsAsciiWhitespace(m_src[nAfter]) ||
                           m_src[nAfter] == '/' || m_src[nAfter] == '>')) {
                return nClose;
            }
            nAt = nClose + 2;
        }
    }

    MarkupEdit m_edit;
    std::string_view m_src;
    const MarkupLimits& m_limits;
    OpenElements m_elements;
    bool m_bFormPointer = false;     // the parser holds a form that an end tag may close
    std::size_t m_nRawTextTags = 0;  // tags in the raw text passed over
    bool m_bRawTextFollowed = false; // the budget is spent: raw text is followed as markup
    LimitedMarkup m_result;
};

} // namespace

LimitedMarkup LimitMarkup(std::string strHtml, const MarkupLimits& limits) {
    return MarkupLimiter(std::move(strHtml), limits).Run();
}

} // namespace NavmarkBrowser
