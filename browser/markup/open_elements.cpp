/*
 * Keeps a stack of open elements and a list of formatting entries in step as tags open and close.
 * PushIn gives each new element the indices of its nearest scope, special and same-name elements,
 * so later checks read only the top. Pop and PopRaw undo this from the top down, and Pop also
 * marks a formatting entry as closed, so that ReopenFormatting can push it again. Adopt rebuilds
 * part of the stack when a formatting element closes beneath a special one. Entries refer to
 * elements by stack index, so code that moves elements has to renumber them.
 */
#include "browser/markup/open_elements.h"

#include <algorithm>
#include <utility>

namespace NavmarkBrowser::Markup {

using namespace std::string_view_literals;

// The highest index is the one nearest the top; -1 when none of the names is open.
int OpenElements::Nearest(std::initializer_list<std::string_view> names) const {
    int nIndex = -1;
    for (std::string_view strName : names) {
        nIndex = std::max(nIndex, Nearest(std::string(strName)));
    }
    return nIndex;
}

// Follows the nSameName links down from the nearest one, so the cost is bounded by nLimit and not
// by the stack's depth.
std::size_t OpenElements::CountOpen(const std::string& strName, std::size_t nLimit) const {
    std::size_t nOpen = 0;
    for (int i = Nearest(strName); i >= 0 && nOpen < nLimit;
         i = m_vecElements[static_cast<std::size_t>(i)].nSameName) {
        ++nOpen;
    }
    return nOpen;
}

void OpenElements::PushIn(std::string strName, bool bForeign, Namespace ns, bool bHtmlAnnotation) {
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
    // Must run before push_back: At still reads the element below, whose answer is inherited
    // unless the new element is itself the match. With a table at 1, a div pushed at 2 gets nScope
    // 1 and a td at 3 gets 3.
    const auto nearest = [&](int(Element::*pField), bool bHere) {
        return bHere ? nIndex : At(pField);
    };
    // The search for an open li, dd or dt passes through address, div and p, although they are
    // special. With a li at 1 and a div at 2, the div's nSpecial is 2, but its nLiStop stays that
    // of the li.
    const bool bSpecialStop = bSpecial && !(!bForeign && IsOneOf(strName, {"address", "div", "p"}));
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
    // Foreign names have their own key, so an svg title and an HTML title form separate chains.
    // The old index becomes this element's link before the map takes the new one.
    int& nNearest =
        m_mapIndices.try_emplace(bForeign ? ForeignKey(strName) : strName, -1).first->second;
    element.nSameName = nNearest;
    nNearest = nIndex;
    element.strName = std::move(strName);
    m_vecElements.push_back(std::move(element));
}

void OpenElements::Pop() {
    const int nIndex = static_cast<int>(m_vecElements.size()) - 1;
    const Element& top = m_vecElements.back();
    // An entry left pointing at a popped index could later match an unrelated element pushed
    // there.
    if (top.bFormatting) {
        for (std::size_t i = m_vecActive.size(); i-- > 0;) {
            if (!m_vecActive[i].bMarker && m_vecActive[i].nElement == nIndex) {
                m_vecActive[i].nElement = -1;
                break;
            }
        }
    }
    // Read before PopRaw, which destroys the element that top refers to.
    const bool bClears = top.bMarker && IsOneOf(top.strName, {"caption", "td", "th"});
    PopRaw();
    if (bClears) {
        ClearToMarker();
    }
}

void OpenElements::ClearToMarker() {
    for (std::size_t i = m_vecActive.size(); i-- > 0;) {
        if (m_vecActive[i].bMarker) {
            EraseEntriesFrom(i);
            return;
        }
    }
}

void OpenElements::PushFormatting(std::string strName, std::string_view strKey) {
    std::size_t nSame = 0;
    std::size_t nEarliest = 0;
    // Runs downward, so nEarliest ends as the oldest match.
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
    m_vecActive.push_back(Entry{std::move(strName), strKey, static_cast<int>(Size()) - 1, false});
    ++m_nEntries;
}

// Walks back to the oldest entry of the closed run at the list's end, then pushes forward to keep
// the order. For b open, i closed, u closed, nFrom stops at 1, and i, then u, open on top. The
// entries are reused, so their count stays the same.
void OpenElements::ReopenFormatting() {
    std::size_t nFrom = m_vecActive.size();
    while (nFrom > 0 && !m_vecActive[nFrom - 1].bMarker && m_vecActive[nFrom - 1].nElement < 0) {
        --nFrom;
    }
    for (; nFrom < m_vecActive.size(); ++nFrom) {
        Push(m_vecActive[nFrom].strName, false);
        m_vecElements.back().bFormatting = true;
        m_vecActive[nFrom].nElement = static_cast<int>(Size()) - 1;
    }
}

// Each full round lifts the formatting element above one special element, for at most eight
// rounds. For b at 2, i at 3, div at 4 and p at 5, an end tag for b gives i 2, div 3, b 4, p 5,
// then p 4, b 5; the third round pops b and erases its entry.
bool OpenElements::Adopt(std::string_view strName) {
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
        // The element is closed already; erasing its entry keeps it from being reopened.
        if (nFormatting < 0) {
            EraseEntry(nEntry);
            return true;
        }
        if (nFormatting < At(&Element::nScope)) {
            return true; // not in scope: ignored
        }
        // Finds the lowest special element above: one whose nSpecial is its own index is itself
        // special.
        int nFurthest = -1;
        for (int i = nFormatting + 1; i < static_cast<int>(Size()); ++i) {
            if (m_vecElements[static_cast<std::size_t>(i)].nSpecial == i) {
                nFurthest = i;
                break;
            }
        }
        // Pop only marks the entry closed, so it must also be erased, or ReopenFormatting would
        // bring the element back.
        if (nFurthest < 0) {
            PopTo(nFormatting);
            EraseEntry(nEntry);
            return true;
        }
        // The element leaves the stack and a new one of its name opens just above the
        // furthest special element. Of the elements between, those outside the list leave
        // and the three nearest listed ones stay; farther ones stay, but no end tag can
        // name them any more and their entries count as closed.
        std::vector<Element> vecAbove(m_vecElements.begin() + nFormatting + 1, m_vecElements.end());
        // Elements that leave keep -1 here, which turns their entries into closed ones. The scope
        // check above has ruled out HTML templates among the copies, so the template flags that
        // PushIn resets lose nothing.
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
        // PopRaw and not Pop: the entries must keep their old indices until they are renumbered
        // below.
        while (static_cast<int>(Size()) > nFirst) {
            PopRaw();
        }
        int nClone = -1;
        for (std::size_t k = 0; k < vecAbove.size(); ++k) {
            Element& element = vecAbove[k];
            const int nOld = nFirst + 1 + static_cast<int>(k);
            // Positive below the furthest special element, 0 at it, negative above it.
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
                // Pushing again recomputes the nearest indices, since positions and the elements
                // below have changed.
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
                // With nFirst 2, an entry at 3 reads vecNewIndex[0].
                const auto nOld = static_cast<std::size_t>(entry.nElement - nFirst - 1);
                entry.nElement = nOld < vecNewIndex.size() ? vecNewIndex[nOld] : -1;
            }
        }
        // The loop passed over this entry, whose index equals nFirst. It keeps its place in the
        // list, and the next round finds it at the reopened element.
        m_vecActive[nEntry].nElement = nClone;
    }
    return true;
}

// Undoes PushIn's link: with divs at 1 and 4, popping 4 makes 1 the nearest again.
void OpenElements::PopRaw() {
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

// Later entries move down by one, so positions taken before the call no longer hold for them.
void OpenElements::EraseEntry(std::size_t nEntry) {
    if (!m_vecActive[nEntry].bMarker) {
        --m_nEntries;
    }
    m_vecActive.erase(m_vecActive.begin() + static_cast<std::ptrdiff_t>(nEntry));
}

} // namespace NavmarkBrowser::Markup
