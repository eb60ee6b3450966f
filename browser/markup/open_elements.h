// The open elements of a document as the HTML parser nests them, and its list of active
// formatting elements.
#pragma once

#include "browser/markup/element_sets.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace NavmarkBrowser::Markup {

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
    int Nearest(std::initializer_list<std::string_view> names) const;
    int At(int(Element::*pField)) const { return Empty() ? -1 : Top().*pField; }
    // How many HTML elements of that name are open, counted up to nLimit.
    std::size_t CountOpen(const std::string& strName, std::size_t nLimit) const;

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

    void PushIn(std::string strName, bool bForeign, Namespace ns, bool bHtmlAnnotation);

    // Pops the current node. A formatting element's entry stays in the list, to be reopened;
    // a cell or a caption clears the list back to its marker. (Applets, marquees, objects and
    // templates clear it only by their own end tags: ClearToMarker.)
    void Pop();

    // Clears the formatting list back to its last marker, that marker included.
    void ClearToMarker();

    // The number of formatting elements in the list (markers not counted).
    std::size_t FormattingEntries() const { return m_nEntries; }

    // Opens a formatting element and enters it in the list; of three or more entries with the
    // same name and attributes since the last marker, the earliest goes, as the parser does.
    void PushFormatting(std::string strName, std::string_view strKey);

    // Marks the current node as one that puts a marker in the formatting list.
    void PutMarker() {
        m_vecElements.back().bMarker = true;
        m_vecActive.push_back(Entry{{}, {}, static_cast<int>(Size()) - 1, true});
    }

    // Reopens the formatting elements that were closed before their end tags came, as the
    // parser does before most content: those since the last marker or open element.
    void ReopenFormatting();

    // The formatting end tag's work (or an a or nobr start tag's on an open one): the element
    // is closed, or taken out from under the special elements above it and reopened above
    // them. False: no entry of that name and no marker in the list, so the tag works as other
    // end tags do (a marker before any entry of that name: the tag is ignored). Where the
    // parser's steps are not followed exactly, the stack kept is deeper.
    bool Adopt(std::string_view strName);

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
    void PopRaw();

    void EraseEntry(std::size_t nEntry);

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

} // namespace NavmarkBrowser::Markup
