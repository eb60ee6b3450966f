#include "browser/markup/markup_limits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace NavmarkBrowser {

using namespace std::string_view_literals;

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

// A fixed set of names, tested by one hash and one comparison instead of a comparison with
// each name in turn (the longer lists below are asked about for nearly every tag).
class NameSet {
public:
    NameSet(std::initializer_list<std::string_view> names) {
        std::size_t nSlots = 16;
        while (nSlots < names.size() * 4) {
            nSlots *= 2;
        }
        m_vecSlots.resize(nSlots);
        m_nMask = nSlots - 1;
        for (const std::string_view strName : names) {
            m_nMaxLength = std::max(m_nMaxLength, strName.size());
            if (strName.size() < m_arrFirstBytes.size()) {
                m_arrFirstBytes[strName.size()] |= FirstByteBit(strName);
            }
            std::size_t nSlot = Hash(strName) & m_nMask;
            while (!m_vecSlots[nSlot].empty() && m_vecSlots[nSlot] != strName) {
                nSlot = (nSlot + 1) & m_nMask;
            }
            m_vecSlots[nSlot] = strName;
        }
    }

    bool Contains(std::string_view strName) const {
        if (strName.empty() || strName.size() > m_nMaxLength) {
            return false;
        }
        if (strName.size() < m_arrFirstBytes.size() &&
            (m_arrFirstBytes[strName.size()] & FirstByteBit(strName)) == 0) {
            return false; // no name of that length starts so
        }
        for (std::size_t nSlot = Hash(strName) & m_nMask;; nSlot = (nSlot + 1) & m_nMask) {
            const std::string_view strSlot = m_vecSlots[nSlot];
            if (strSlot.empty()) {
                return false;
            }
            if (strSlot == strName) {
                return true;
            }
        }
    }

private:
    static std::size_t Hash(std::string_view str) {
        std::uint32_t nHash = 2166136261U;
        for (const char ch : str) {
            nHash = (nHash ^ static_cast<unsigned char>(ch)) * 16777619U;
        }
        return nHash;
    }

    // A name's first byte as one of 32 bits (its low five bits): a test that passes over most
    // names outside the set before any hash.
    static std::uint32_t FirstByteBit(std::string_view str) {
        return std::uint32_t{1} << (static_cast<unsigned char>(str.front()) & 31U);
    }

    std::vector<std::string_view> m_vecSlots; // empty: a free slot
    // For each length below 16, the first bytes of the names of that length.
    std::array<std::uint32_t, 16> m_arrFirstBytes{};
    std::size_t m_nMask = 0;
    std::size_t m_nMaxLength = 0;
};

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

bool ClosesParagraph(std::string_view strName);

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

constexpr std::size_t kMaxInsertedNameLength = 32;

// The open elements as the parser nests them, each with what the parser's scope checks need
// about the elements at or below it, so that every check takes constant time.
class OpenElements {
public:
    static std::string ForeignKey(std::string_view strName) {
        return "\x01" + std::string(strName);
    }

    struct Element {
        std::string strName;            // empty: an element no end tag can name any more
        bool bForeign = false;          // an svg or math element
        bool bHtmlAnnotation = false;   // an annotation-xml with an HTML encoding
        bool bFormatting = false;       // an entry of the formatting list is it
        bool bMarker = false;           // it put a marker in that list
        Namespace ns = Namespace::Html; // its own namespace
        bool bTemplateStarted = false;  // a template that has seen its first start tag
        bool bColumnsOnly = false;      // a template whose first start tag was a col
        bool bChildForeign = false;     // its children are svg or math elements
        Namespace childNamespace = Namespace::Html; // theirs, where they are
        int nSpecial = -1;     // the nearest special element at or below; -1: none
        int nLiStop = -1;      // the nearest special element that stops a li's search
        int nDdStop = -1;      // the same for dd and dt
        int nNotInSelect = -1; // the nearest element other than option and optgroup
        int nHtml = -1;        // the nearest HTML element
        int nScope = -1;       // the nearest element that bounds the parser's scope
        int nListScope = -1;   // the same with ol and ul
        int nButtonScope = -1; // the same with button
        int nObjectScope = -1; // the same without applet, marquee and object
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
    int Nearest(std::string_view strName) const { return Nearest(std::string(strName)); }
    int Nearest(std::initializer_list<std::string_view> names) const {
        int nIndex = -1;
        for (std::string_view strName : names) {
            nIndex = std::max(nIndex, Nearest(std::string(strName)));
        }
        return nIndex;
    }
    int At(int(Element::*pField)) const { return Empty() ? -1 : Top().*pField; }
    // How many HTML elements of that name are open, counted up to nLimit.
    std::size_t CountOpen(const std::string& strName, std::size_t nLimit) const {
        std::size_t nOpen = 0;
        for (int i = Nearest(strName); i >= 0 && nOpen < nLimit;
             i = m_vecElements[static_cast<std::size_t>(i)].nSameName) {
            ++nOpen;
        }
        return nOpen;
    }

    // True from the second call on, for the template at nIndex.
    bool TemplateStarted(int nIndex) {
        return std::exchange(m_vecElements[static_cast<std::size_t>(nIndex)].bTemplateStarted,
                             true);
    }
    bool& TemplateColumnsOnly(int nIndex) {
        return m_vecElements[static_cast<std::size_t>(nIndex)].bColumnsOnly;
    }

    // bForeign: an element of the current node's children's namespace (svg or MathML).
    void Push(std::string strName, bool bForeign, bool bHtmlAnnotation = false) {
        PushIn(std::move(strName), bForeign,
               bForeign && !Empty() ? Top().childNamespace : Namespace::Html, bHtmlAnnotation);
    }

    void PushIn(std::string strName, bool bForeign, Namespace ns, bool bHtmlAnnotation) {
        const int nIndex = static_cast<int>(m_vecElements.size());
        Element element;
        element.bForeign = bForeign;
        element.bHtmlAnnotation = bHtmlAnnotation;
        element.ns = ns;
        if (bForeign) {
            element.bChildForeign = !IsIntegrationPoint(ns, strName, bHtmlAnnotation);
            element.childNamespace = ns;
        } else if (strName == "svg"sv || strName == "math"sv) {
            element.bChildForeign = true;
            element.childNamespace = strName == "svg"sv ? Namespace::Svg : Namespace::MathMl;
        }
        const bool bSpecial = bForeign ? IsForeignSpecial(ns, strName) : IsSpecialHtml(strName);
        const auto nearest = [&](int(Element::*pField), bool bHere) {
            return bHere ? nIndex : At(pField);
        };
        const bool bSpecialStop =
            bSpecial && !(!bForeign && IsOneOf(strName, {"address", "div", "p"}));
        element.nSpecial = nearest(&Element::nSpecial, bSpecial);
        element.nLiStop = nearest(&Element::nLiStop, bSpecialStop && strName != "li"sv);
        element.nDdStop =
            nearest(&Element::nDdStop, bSpecialStop && strName != "dd"sv && strName != "dt"sv);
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
            nearest(&Element::nButtonScope, bScope || (!bForeign && strName == "button"sv));
        element.nObjectScope =
            nearest(&Element::nObjectScope,
                    bScope && (bForeign || !IsOneOf(strName, {"applet", "marquee", "object"})));
        int& nNearest =
            m_mapIndices.try_emplace(bForeign ? ForeignKey(strName) : strName, -1).first->second;
        element.nSameName = nNearest;
        nNearest = nIndex;
        element.strName = std::move(strName);
        m_vecElements.push_back(std::move(element));
    }

    // Pops the current node. A formatting element's entry stays in the list, to be reopened;
    // a cell or a caption clears the list back to its marker. (Applets, marquees, objects and
    // templates clear it only by their own end tags: ClearToMarker.)
    void Pop() {
        const int nIndex = static_cast<int>(m_vecElements.size()) - 1;
        const Element& top = m_vecElements.back();
        if (top.bFormatting) {
            for (std::size_t i = m_vecActive.size(); i-- > 0;) {
                if (!m_vecActive[i].bMarker && m_vecActive[i].nElement == nIndex) {
                    m_vecActive[i].nElement = -1;
                    break;
                }
            }
        }
        const bool bClears = top.bMarker && IsOneOf(top.strName, {"caption", "td", "th"});
        PopRaw();
        if (bClears) {
            ClearToMarker();
        }
    }

    // Clears the formatting list back to its last marker, that marker included.
    void ClearToMarker() {
        for (std::size_t i = m_vecActive.size(); i-- > 0;) {
            if (m_vecActive[i].bMarker) {
                EraseEntriesFrom(i);
                return;
            }
        }
    }

    // The number of formatting elements in the list (markers not counted).
    std::size_t FormattingEntries() const { return m_nEntries; }

    // Opens a formatting element and enters it in the list; of three or more entries with the
    // same name and attributes since the last marker, the earliest goes, as the parser does.
    void PushFormatting(std::string strName, std::string_view strKey) {
        std::size_t nSame = 0;
        std::size_t nEarliest = 0;
        for (std::size_t i = m_vecActive.size(); i-- > 0 && !m_vecActive[i].bMarker;) {
            if (m_vecActive[i].strName == strName && m_vecActive[i].strKey == strKey) {
                ++nSame;
                nEarliest = i;
            }
        }
        if (nSame >= 3) {
            EraseEntry(nEarliest);
        }
        Push(strName, false);
        m_vecElements.back().bFormatting = true;
        m_vecActive.push_back(
            Entry{std::move(strName), strKey, static_cast<int>(Size()) - 1, false});
        ++m_nEntries;
    }

    // Marks the current node as one that puts a marker in the formatting list.
    void PutMarker() {
        m_vecElements.back().bMarker = true;
        m_vecActive.push_back(Entry{{}, {}, static_cast<int>(Size()) - 1, true});
    }

    // Reopens the formatting elements that were closed before their end tags came, as the
    // parser does before most content: those since the last marker or open element.
    void ReopenFormatting() {
        std::size_t nFrom = m_vecActive.size();
        while (nFrom > 0 && !m_vecActive[nFrom - 1].bMarker &&
               m_vecActive[nFrom - 1].nElement < 0) {
            --nFrom;
        }
        for (; nFrom < m_vecActive.size(); ++nFrom) {
            Push(m_vecActive[nFrom].strName, false);
            m_vecElements.back().bFormatting = true;
            m_vecActive[nFrom].nElement = static_cast<int>(Size()) - 1;
        }
    }

    // The formatting end tag's work (or an a or nobr start tag's on an open one): the element
    // is closed, or taken out from under the special elements above it and reopened above
    // them. False: no entry of that name and no marker in the list, so the tag works as other
    // end tags do (a marker before any entry of that name: the tag is ignored). Where the
    // parser's steps are not followed exactly, the stack kept is deeper.
    bool Adopt(std::string_view strName) {
        for (int nOuter = 0; nOuter < 8; ++nOuter) {
            std::size_t nEntry = m_vecActive.size();
            for (std::size_t i = m_vecActive.size(); i-- > 0;) {
                if (m_vecActive[i].bMarker) {
                    return true; // a marker first: the parser ignores the end tag
                }
                if (m_vecActive[i].strName == strName) {
                    nEntry = i;
                    break;
                }
            }
            if (nEntry == m_vecActive.size()) {
                return nOuter > 0;
            }
            const int nFormatting = m_vecActive[nEntry].nElement;
            if (nFormatting < 0) {
                EraseEntry(nEntry);
                return true;
            }
            if (nFormatting < At(&Element::nScope)) {
                return true; // not in scope: ignored
            }
            int nFurthest = -1;
            for (int i = nFormatting + 1; i < static_cast<int>(Size()); ++i) {
                if (m_vecElements[static_cast<std::size_t>(i)].nSpecial == i) {
                    nFurthest = i;
                    break;
                }
            }
            if (nFurthest < 0) {
                PopTo(nFormatting);
                EraseEntry(nEntry);
                return true;
            }
            // The element leaves the stack and a new one of its name opens just above the
            // furthest special element. Of the elements between, those outside the list leave
            // and the three nearest listed ones stay; farther ones stay, but no end tag can
            // name them any more and their entries count as closed.
            std::vector<Element> vecAbove(m_vecElements.begin() + nFormatting + 1,
                                          m_vecElements.end());
            std::vector<int> vecNewIndex(vecAbove.size(), -1);
            const int nFirst = nFormatting;
            std::vector<bool> vecListed(vecAbove.size(), false);
            for (const Entry& entry : m_vecActive) {
                if (!entry.bMarker && entry.nElement > nFirst) {
                    vecListed[static_cast<std::size_t>(entry.nElement - nFirst - 1)] = true;
                }
            }
            const std::string strFormatting =
                m_vecElements[static_cast<std::size_t>(nFormatting)].strName;
            while (static_cast<int>(Size()) > nFirst) {
                PopRaw();
            }
            int nClone = -1;
            for (std::size_t k = 0; k < vecAbove.size(); ++k) {
                Element& element = vecAbove[k];
                const int nOld = nFirst + 1 + static_cast<int>(k);
                const int nDistance = nFurthest - nOld;
                bool bKeep = true;
                bool bListed = vecListed[k];
                if (nDistance > 0) {
                    if (!bListed && nDistance <= 3) {
                        bKeep = false;
                    } else if (nDistance > 3) {
                        element.strName.clear();
                        element.bFormatting = false;
                        bListed = false;
                    }
                }
                if (bKeep) {
                    PushIn(std::move(element.strName), element.bForeign, element.ns,
                           element.bHtmlAnnotation);
                    m_vecElements.back().bFormatting = bListed;
                    m_vecElements.back().bMarker = element.bMarker;
                    if (bListed || element.bMarker) {
                        vecNewIndex[k] = static_cast<int>(Size()) - 1;
                    }
                }
                if (nDistance == 0) {
                    Push(strFormatting, false);
                    m_vecElements.back().bFormatting = true;
                    nClone = static_cast<int>(Size()) - 1;
                }
            }
            for (Entry& entry : m_vecActive) {
                // (A marker left by an element popped without clearing it may point past.)
                if (entry.nElement > nFirst) {
                    const auto nOld = static_cast<std::size_t>(entry.nElement - nFirst - 1);
                    entry.nElement = nOld < vecNewIndex.size() ? vecNewIndex[nOld] : -1;
                }
            }
            m_vecActive[nEntry].nElement = nClone;
        }
        return true;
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
    struct Entry {
        std::string strName;
        std::string_view strKey; // the attributes as written (in the source, which outlives it)
        int nElement = -1;       // its open element; -1: closed, to be reopened
        bool bMarker = false;
    };

    // The current node leaves the stack; the formatting list is left as it is.
    void PopRaw() {
        const Element& element = m_vecElements.back();
        const std::string strKey = element.bForeign ? ForeignKey(element.strName) : element.strName;
        // Up to kKeptNames names stay in the map when their last element closes (-1: none
        // open), so that elements opened and closed over and over do not make and free a map
        // node each time; past that, closed names leave, which bounds the map by the open
        // elements again whatever the page names.
        if (element.nSameName >= 0 || m_mapIndices.size() <= kKeptNames) {
            m_mapIndices[strKey] = element.nSameName;
        } else {
            m_mapIndices.erase(strKey);
        }
        m_vecElements.pop_back();
    }

    void EraseEntry(std::size_t nEntry) {
        if (!m_vecActive[nEntry].bMarker) {
            --m_nEntries;
        }
        m_vecActive.erase(m_vecActive.begin() + static_cast<std::ptrdiff_t>(nEntry));
    }

    void EraseEntriesFrom(std::size_t nEntry) {
        while (m_vecActive.size() > nEntry) {
            EraseEntry(m_vecActive.size() - 1);
        }
    }

    std::vector<Element> m_vecElements;
    std::vector<Entry> m_vecActive; // the formatting list, in the parser's order
    std::size_t m_nEntries = 0;
    static constexpr std::size_t kKeptNames = 1024;
    std::unordered_map<std::string, int> m_mapIndices; // each name's nearest element
};

// The few changes the limits make to a document's markup: parts of the source left out and
// text put in; unchanged markup is moved back as it came. The changes may
// come out of order within a tag (its surplus attributes are left out while it is read, before
// an end tag is put in front of it or the whole tag is left out), so they are applied in the
// order of their places when the markup is finished; text put in where the source is left out
// as well stays, and overlapping parts left out count once.
class MarkupEdit {
public:
    explicit MarkupEdit(std::string strSource) : m_strSource(std::move(strSource)) {}

    const std::string& Source() const { return m_strSource; }
    void Remove(std::size_t nFrom, std::size_t nTo) { m_vecEdits.push_back({nFrom, nTo, {}}); }
    void Insert(std::size_t nAt, std::string_view strText) {
        m_vecEdits.push_back({nAt, nAt, std::string(strText)});
    }
    std::string Finish() && {
        if (m_vecEdits.empty()) {
            return std::move(m_strSource);
        }
        // Stable: changes at one place keep the order they were made in.
        std::stable_sort(m_vecEdits.begin(), m_vecEdits.end(),
                         [](const Edit& a, const Edit& b) { return a.nFrom < b.nFrom; });
        std::string strResult;
        strResult.reserve(m_strSource.size() + m_strSource.size() / 8);
        std::size_t nCopied = 0;
        for (const Edit& edit : m_vecEdits) {
            if (edit.nFrom > nCopied) {
                strResult.append(m_strSource, nCopied, edit.nFrom - nCopied);
                nCopied = edit.nFrom;
            }
            strResult.append(edit.strText);
            nCopied = std::max(nCopied, edit.nTo);
        }
        strResult.append(m_strSource, nCopied);
        return strResult;
    }

private:
    // The source from nFrom up to nTo replaced by strText.
    struct Edit {
        std::size_t nFrom;
        std::size_t nTo;
        std::string strText;
    };

    std::string m_strSource;
    std::vector<Edit> m_vecEdits;
};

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
                bSpace = IsSpace(m_src[i]);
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
        while (nAt < m_src.size() && !IsSpace(m_src[nAt]) && m_src[nAt] != '/' &&
               m_src[nAt] != '>') {
            tag.strName.push_back(AsciiLowerChar(m_src[nAt++]));
        }
        tag.nAttributes = nAt;
        std::size_t nAttributes = 0;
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
            if (bMatch && (nAfter == m_src.size() || IsSpace(m_src[nAfter]) ||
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
