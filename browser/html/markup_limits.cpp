#include "browser/html/markup_limits.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace NavmarkBrowser {

namespace {

bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r';
}

bool IsAsciiAlpha(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

char AsciiLowerChar(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool IsOneOf(std::string_view strName, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), strName) != names.end();
}

bool IsVoid(std::string_view strName) {
    return IsOneOf(strName, {"area",  "base", "basefont", "bgsound", "br",    "col",     "embed",
                             "frame", "hr",   "image",    "img",     "input", "isindex", "keygen",
                             "link",  "meta", "param",    "source",  "track", "wbr"});
}

bool IsHeading(std::string_view strName) {
    return IsOneOf(strName, {"h1", "h2", "h3", "h4", "h5", "h6"});
}

bool IsFormatting(std::string_view strName) {
    return IsOneOf(strName, {"b", "big", "code", "em", "font", "i", "s", "small", "strike",
                             "strong", "tt", "u"});
}

bool IsSpecialHtml(std::string_view strName) {
    return IsHeading(strName) ||
           IsOneOf(strName,
                   {"address",    "applet",   "area",       "article",  "aside",  "base",
                    "basefont",   "bgsound",  "blockquote", "body",     "br",     "button",
                    "caption",    "center",   "col",        "colgroup", "dd",     "details",
                    "dir",        "div",      "dl",         "dt",       "embed",  "fieldset",
                    "figcaption", "figure",   "footer",     "form",     "frame",  "frameset",
                    "head",       "header",   "hgroup",     "hr",       "html",   "iframe",
                    "img",        "input",    "keygen",     "li",       "link",   "listing",
                    "main",       "marquee",  "menu",       "meta",     "nav",    "noembed",
                    "noframes",   "noscript", "object",     "ol",       "p",      "param",
                    "plaintext",  "pre",      "script",     "section",  "select", "source",
                    "style",      "summary",  "table",      "tbody",    "td",     "template",
                    "textarea",   "tfoot",    "th",         "thead",    "title",  "tr",
                    "track",      "ul",       "wbr",        "xmp"});
}

enum class Namespace { Html, Svg, MathMl };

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
    return IsHeading(strName) ||
           IsOneOf(strName, {"address",  "article",    "aside",  "blockquote", "center", "details",
                             "dialog",   "dir",        "div",    "dl",         "dd",     "dt",
                             "fieldset", "figcaption", "figure", "footer",     "form",   "header",
                             "hgroup",   "hr",         "li",     "listing",    "main",   "menu",
                             "nav",      "ol",         "p",      "plaintext",  "pre",    "section",
                             "summary",  "ul",         "xmp"});
}

// Start tags that leave svg or math content for HTML.
bool LeavesForeignContent(std::string_view strName) {
    return IsHeading(strName) ||
           IsOneOf(strName,
                   {"b",   "big",   "blockquote", "body",  "br",    "center", "code",   "dd",
                    "div", "dl",    "dt",         "em",    "embed", "head",   "hr",     "i",
                    "img", "li",    "listing",    "menu",  "meta",  "nobr",   "ol",     "p",
                    "pre", "ruby",  "s",          "small", "span",  "strong", "strike", "sub",
                    "sup", "table", "tt",         "u",     "ul",    "var"});
}

// End tags that close their element, and whatever stands above it, when it is in scope.
bool ClosesByScope(std::string_view strName) {
    return IsOneOf(strName, {"address", "applet", "article",  "aside",      "blockquote", "button",
                             "center",  "dd",     "details",  "dialog",     "dir",        "div",
                             "dl",      "dt",     "fieldset", "figcaption", "figure",     "footer",
                             "header",  "hgroup", "listing",  "main",       "marquee",    "menu",
                             "nav",     "object", "ol",       "pre",        "section",    "summary",
                             "ul"});
}

bool IsTablePart(std::string_view strName) {
    return IsOneOf(strName, {"caption", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"});
}

// Elements whose content the tokenizer reads as text up to their own end tag.
bool IsRawText(std::string_view strName) {
    return IsOneOf(
        strName, {"iframe", "noembed", "noframes", "script", "style", "textarea", "title", "xmp"});
}

constexpr std::size_t kMaxInsertedNameLength = 32;

// The open elements as the parser nests them, each with what the parser's scope checks need
// about the elements at or below it, so that every check takes constant time.
class OpenElements {
public:
    static std::string ForeignKey(std::string_view strName) {
        return "\x01" + std::string(strName);
    }

    struct Element {
        std::string strName;
        bool bForeign = false;                      // an svg or math element
        bool bChildForeign = false;                 // its children are svg or math elements
        Namespace childNamespace = Namespace::Html; // theirs, where they are
        int nSpecial = -1;     // the nearest special element at or below; -1: none
        int nLiStop = -1;      // the nearest special element that stops a li's search
        int nDdStop = -1;      // the same for dd and dt
        int nNotInSelect = -1; // the nearest element other than option and optgroup
        int nHtml = -1;        // the nearest HTML element
        int nScope = -1;       // the nearest element that bounds the parser's scope
        int nListScope = -1;   // the same with ol and ul
        int nButtonScope = -1; // the same with button
        int nSameName = -1;    // the nearest element of the same name below it
    };

    std::size_t Size() const { return m_vecElements.size(); }
    bool Empty() const { return m_vecElements.empty(); }
    const Element& Top() const { return m_vecElements.back(); }
    bool TopIs(std::string_view strName) const { return !Empty() && Top().strName == strName; }
    bool ChildrenForeign() const { return !Empty() && Top().bChildForeign; }

    // The nearest HTML element of that name (ForeignKey: svg or math element).
    int Nearest(const std::string& strName) const {
        const auto it = m_mapIndices.find(strName);
        return it == m_mapIndices.end() ? -1 : it->second;
    }
    int Nearest(std::initializer_list<std::string_view> names) const {
        int nIndex = -1;
        for (std::string_view strName : names) {
            nIndex = std::max(nIndex, Nearest(std::string(strName)));
        }
        return nIndex;
    }
    int At(int(Element::*pField)) const { return Empty() ? -1 : Top().*pField; }

    // bForeign: an element of the current node's children's namespace (svg or MathML).
    void Push(std::string strName, bool bForeign, bool bHtmlAnnotation = false) {
        const int nIndex = static_cast<int>(m_vecElements.size());
        Element element;
        element.bForeign = bForeign;
        const Namespace ns = bForeign && !Empty() ? Top().childNamespace : Namespace::Html;
        if (bForeign) {
            element.bChildForeign = !IsIntegrationPoint(ns, strName, bHtmlAnnotation);
            element.childNamespace = ns;
        } else if (strName == "svg" || strName == "math") {
            element.bChildForeign = true;
            element.childNamespace = strName == "svg" ? Namespace::Svg : Namespace::MathMl;
        }
        const bool bSpecial = bForeign ? IsForeignSpecial(ns, strName) : IsSpecialHtml(strName);
        const auto nearest = [&](int(Element::*pField), bool bHere) {
            return bHere ? nIndex : At(pField);
        };
        const bool bSpecialStop =
            bSpecial && !(!bForeign && IsOneOf(strName, {"address", "div", "p"}));
        element.nSpecial = nearest(&Element::nSpecial, bSpecial);
        element.nLiStop = nearest(&Element::nLiStop, bSpecialStop && strName != "li");
        element.nDdStop =
            nearest(&Element::nDdStop, bSpecialStop && strName != "dd" && strName != "dt");
        element.nNotInSelect =
            nearest(&Element::nNotInSelect, bForeign || !IsOneOf(strName, {"option", "optgroup"}));
        element.nHtml = nearest(&Element::nHtml, !bForeign);
        const bool bScope = bForeign ? IsForeignSpecial(ns, strName)
                                     : IsOneOf(strName, {"applet", "caption", "table", "td", "th",
                                                         "marquee", "object", "template"});
        element.nScope = nearest(&Element::nScope, bScope);
        element.nListScope =
            nearest(&Element::nListScope, bScope || (!bForeign && IsOneOf(strName, {"ol", "ul"})));
        element.nButtonScope =
            nearest(&Element::nButtonScope, bScope || (!bForeign && strName == "button"));
        int& nNearest =
            m_mapIndices.try_emplace(bForeign ? ForeignKey(strName) : strName, -1).first->second;
        element.nSameName = nNearest;
        nNearest = nIndex;
        element.strName = std::move(strName);
        m_vecElements.push_back(std::move(element));
    }

    void Pop() {
        const Element& element = m_vecElements.back();
        const std::string strKey = element.bForeign ? ForeignKey(element.strName) : element.strName;
        if (element.nSameName >= 0) {
            m_mapIndices[strKey] = element.nSameName;
        } else {
            m_mapIndices.erase(strKey);
        }
        m_vecElements.pop_back();
    }

    // Pops the element at nIndex and every element above it.
    void PopTo(int nIndex) {
        while (static_cast<int>(m_vecElements.size()) > nIndex) {
            Pop();
        }
    }

    // An end tag that the parser's rule for most end tags takes: the nearest element of that
    // name, unless a special element stands above it.
    bool ReachableByEndTag(int nIndex) const {
        return nIndex >= 0 && nIndex >= At(&Element::nSpecial);
    }

    // A select the parser is inside, with only options and option groups above it.
    int SelectInScope() const {
        const int nSelect = Nearest(std::string("select"));
        return nSelect >= 0 && nSelect == At(&Element::nNotInSelect) ? nSelect : -1;
    }

private:
    std::vector<Element> m_vecElements;
    std::unordered_map<std::string, int> m_mapIndices; // each name's nearest element
};

// Copies the markup with the few changes the limits make, lazily: unchanged markup is
// moved back as it came.
class MarkupEdit {
public:
    explicit MarkupEdit(std::string strSource) : m_strSource(std::move(strSource)) {}

    const std::string& Source() const { return m_strSource; }
    void Remove(std::size_t nFrom, std::size_t nTo) {
        CopyUpTo(nFrom);
        m_nCopied = nTo;
    }
    void Insert(std::size_t nAt, std::string_view strText) {
        CopyUpTo(nAt);
        m_strResult.append(strText);
    }
    std::string Finish() && {
        if (!m_bChanged) {
            return std::move(m_strSource);
        }
        CopyUpTo(m_strSource.size());
        return std::move(m_strResult);
    }

private:
    void CopyUpTo(std::size_t nAt) {
        if (!m_bChanged) {
            m_bChanged = true;
            m_strResult.reserve(m_strSource.size() + m_strSource.size() / 8);
        }
        m_strResult.append(m_strSource, m_nCopied, nAt - m_nCopied);
        m_nCopied = nAt;
    }

    std::string m_strSource;
    std::string m_strResult;
    std::size_t m_nCopied = 0;
    bool m_bChanged = false;
};

struct Tag {
    std::size_t nBegin = 0; // the '<'
    std::size_t nEnd = 0;   // just past the '>'
    std::string strName;
    bool bEnd = false;
    bool bSelfClosing = false;
    bool bFontLeavesForeign = false; // a font start tag with color, face or size
    bool bHiddenInput = false;       // an input of type hidden
    bool bHtmlAnnotation = false;    // an annotation-xml whose encoding is HTML
};

class MarkupLimiter {
public:
    MarkupLimiter(std::string strHtml, const LoadLimits& limits)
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
        if (m_bFramesetOk) {
            for (std::size_t i = nAt; i < nLt && m_bFramesetOk; ++i) {
                m_bFramesetOk = IsSpace(m_src[i]) || m_src[i] == '\0';
            }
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
            return nLt + 1;
        }
        Tag tag;
        if (!ReadTag(nLt, nLt + 1, tag)) {
            return m_src.size();
        }
        return StartTag(tag);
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
        while (nAt < m_src.size() && !IsSpace(m_src[nAt]) && m_src[nAt] != '/' &&
               m_src[nAt] != '>') {
            tag.strName.push_back(AsciiLowerChar(m_src[nAt++]));
        }
        std::size_t nAttributes = 0;
        bool bHaveType = false;
        bool bHaveEncoding = false;
        for (;;) {
            while (nAt < m_src.size() && IsSpace(m_src[nAt])) {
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
            while (nAt < m_src.size() && !IsSpace(m_src[nAt]) && m_src[nAt] != '/' &&
                   m_src[nAt] != '>' && m_src[nAt] != '=') {
                if (strAttribute.size() < 9) { // longer than any name looked for
                    strAttribute.push_back(AsciiLowerChar(m_src[nAt]));
                }
                ++nAt;
            }
            std::size_t nAfterName = nAt;
            while (nAfterName < m_src.size() && IsSpace(m_src[nAfterName])) {
                ++nAfterName;
            }
            if (nAfterName < m_src.size() && m_src[nAfterName] == '=') {
                nAt = nAfterName + 1;
                while (nAt < m_src.size() && IsSpace(m_src[nAt])) {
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
                    while (nAt < m_src.size() && !IsSpace(m_src[nAt]) && m_src[nAt] != '>') {
                        ++nAt;
                    }
                    nValueEnd = nAt;
                }
                if (tag.strName == "input" && strAttribute == "type" && !bHaveType) {
                    bHaveType = true;
                    std::string strValue;
                    for (std::size_t i = nValue; i < nValueEnd && strValue.size() < 7; ++i) {
                        strValue.push_back(AsciiLowerChar(m_src[i]));
                    }
                    tag.bHiddenInput = strValue == "hidden" && nValueEnd - nValue == 6;
                }
                if (tag.strName == "annotation-xml" && strAttribute == "encoding" &&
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
            } else if (tag.strName == "font" && IsOneOf(strAttribute, {"color", "face", "size"})) {
                tag.bFontLeavesForeign = true;
            }
        }
    }

    void Drop(const Tag& tag) { m_edit.Remove(tag.nBegin, tag.nEnd); }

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
        m_elements.Push(tag.strName, bForeign, tag.bHtmlAnnotation);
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
                if (strName == "select" && !tag.bSelfClosing) {
                    // An svg or MathML element of that name, below an HTML select in a table,
                    // makes the parser fail an assertion and end the process; it means nothing
                    // in svg or MathML, so it is left out (its content stays).
                    Drop(tag);
                } else if (!tag.bSelfClosing) {
                    Open(tag, true);
                }
                return tag.nEnd;
            }
            if (IsFormatting(strName) && m_nOpenFormatting >= m_limits.nMaxOpenFormatting) {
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
            m_bFramesetOk = m_bFramesetOk && strName != "body";
            return tag.nEnd;
        }
        if (m_elements.Nearest(std::string("template")) >= 0) {
            // Inside a template every element opens where it stands, and nothing is implied.
            if (IsVoid(strName)) {
                return tag.nEnd;
            }
            if (IsFormatting(strName) && !CountFormatting(tag)) {
                return tag.nEnd;
            }
            Open(tag, false);
            return AfterOpening(tag);
        }
        if (m_bAfterFrameset || m_bInFrameset) {
            // A frameset holds framesets, frames and noframes; after it, only noframes counts.
            if (strName == "noframes") {
                return EndOfRawText(tag.strName, tag.nEnd);
            }
            if (strName == "frameset" && !m_bAfterFrameset) {
                Open(tag, false);
            }
            return tag.nEnd;
        }
        if (strName == "frameset") {
            // A frameset replaces the body while nothing has been shown; otherwise it is ignored.
            if (m_bFramesetOk && m_elements.Nearest(std::string("template")) < 0) {
                m_elements.PopTo(0);
                Open(tag, false);
                m_bInFrameset = true;
            }
            return tag.nEnd;
        }
        if (IsOneOf(strName,
                    {"pre",     "listing", "li",    "dd",       "dt",  "button", "applet",
                     "marquee", "object",  "table", "area",     "br",  "embed",  "img",
                     "keygen",  "wbr",     "hr",    "textarea", "xmp", "iframe", "select"}) ||
            (strName == "input" && !tag.bHiddenInput)) {
            m_bFramesetOk = false;
        }
        if (const int nSelect = m_elements.SelectInScope(); nSelect >= 0) {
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
        if (IsVoid(strName)) {
            return tag.nEnd;
        }
        if (strName == "table") {
            const int nTable = TableInScope();
            if (nTable >= 0 && nTable > m_elements.Nearest({"td", "th", "caption"})) {
                m_elements.PopTo(nTable); // a table directly in a table closes it
            }
        }
        ImpliedEnds(strName);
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
        if (m_nOpenFormatting >= m_limits.nMaxOpenFormatting) {
            Drop(tag);
            m_result.bFormattingLeftOut = true;
            return false;
        }
        ++m_nOpenFormatting;
        return true;
    }

    // Where the next token begins after an HTML element opened.
    std::size_t AfterOpening(const Tag& tag) const {
        if (tag.strName == "plaintext") {
            return m_src.size();
        }
        if (IsRawText(tag.strName)) {
            return EndOfRawText(tag.strName, tag.nEnd);
        }
        return tag.nEnd;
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
        if (strName == "a" || strName == "nobr") {
            // Closed by the new one unless a special element stands above it (then the parser
            // moves elements around without making the stack shorter).
            const int nOpen = m_elements.Nearest(std::string(strName));
            if (m_elements.ReachableByEndTag(nOpen)) {
                m_elements.PopTo(nOpen);
            }
        }
    }

    bool PopIfInScope(const std::string& strName, int(OpenElements::Element::*pScope)) {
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
        const std::string& strName = tag.strName;
        if (IsFormatting(strName) && m_nOpenFormatting > 0) {
            --m_nOpenFormatting;
        }
        if (!m_elements.Empty() && m_elements.Top().bForeign) {
            const int nForeign = m_elements.Nearest(OpenElements::ForeignKey(strName));
            if (nForeign >= 0 && nForeign > m_elements.At(&OpenElements::Element::nHtml)) {
                m_elements.PopTo(nForeign);
                return;
            }
        }
        const int nIndex = m_elements.Nearest(strName);
        if (m_elements.Nearest(std::string("template")) >= 0) {
            // Inside a template the parser switches modes by what it holds, and does not always
            // take the template's own end tag; only the innermost element's surely closes it.
            if (strName != "template" && m_elements.TopIs(strName)) {
                m_elements.Pop();
            }
            return;
        }
        if (IsOneOf(strName, {"html", "head", "body"}) || IsVoid(strName)) {
            return;
        }
        if (m_bInFrameset) {
            // Only framesets are open; each end tag closes the innermost.
            if (strName == "frameset" && !m_elements.Empty()) {
                m_elements.Pop();
                m_bAfterFrameset = m_elements.Empty();
                m_bInFrameset = !m_bAfterFrameset;
            }
            return;
        }
        if (m_bAfterFrameset) {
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
        if (ClosesByScope(strName)) {
            PopIfInScope(strName, &OpenElements::Element::nScope);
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
            if (bMatch && (nAfter == m_src.size() || IsSpace(m_src[nAfter]) ||
                           m_src[nAfter] == '/' || m_src[nAfter] == '>')) {
                return nClose;
            }
            nAt = nClose + 2;
        }
    }

    MarkupEdit m_edit;
    std::string_view m_src;
    const LoadLimits& m_limits;
    OpenElements m_elements;
    std::size_t m_nOpenFormatting = 0;
    bool m_bFramesetOk = true;     // a frameset may still replace the body
    bool m_bInFrameset = false;    // a frameset replaced the body: only framesets are open
    bool m_bAfterFrameset = false; // the frameset has ended: the parser ignores the rest
    bool m_bFormPointer = false;   // the parser holds a form that an end tag may close
    LimitedMarkup m_result;
};

} // namespace

LimitedMarkup LimitMarkup(std::string strHtml, const LoadLimits& limits) {
    return MarkupLimiter(std::move(strHtml), limits).Run();
}

} // namespace NavmarkBrowser
