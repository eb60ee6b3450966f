#include "com/collection_access.h"
#include "com/owned_bstr.h"
#include "engine/navmark_cpp.h"

using namespace NavmarkEngine;

// Embeds and applets: one item per entry that has the element interface, its text the prefix
// followed by the element's name.
template <class Element>
void NavmarkCpp::AddNamedObjects(IHTMLElementCollection* pCollection, int nDoc, REFIID riidElement,
                                 WideStringView wstrPrefix, LinkKindEnum kind) {
    const LONG nEntries = ReadLength(pCollection);
    for (LONG i = 0; i < nEntries; ++i) {
        {
            const ComPtr<IDispatch> pItem = FetchItem(pCollection, i);
            const ComPtr<Element> pElement = QueryAs<Element>(pItem.Get(), riidElement);
            if (pElement) {
                OwnedBstr bstrName;
                Obtained(pElement->get_name(bstrName.Put()), bstrName);
                // The prefix and the name (empty when none came back).
                AddJoinedLinkInfo(kind, wstrPrefix, bstrName.View(), nDoc, static_cast<int>(i), 0);
            }
        }
        PerformProgressStep();
    }
}

void NavmarkCpp::AddEmbeds(IHTMLElementCollection* pEmbeds, int nDoc) {
    AddNamedObjects<IHTMLEmbedElement>(pEmbeds, nDoc, IID_IHTMLEmbedElement, OLESTR("Embed: "),
                                       LinkKindEnum::Embed);
}

void NavmarkCpp::AddApplets(IHTMLElementCollection* pApplets, int nDoc) {
    AddNamedObjects<IHTMLObjectElement>(pApplets, nDoc, IID_IHTMLObjectElement, OLESTR("Applet: "),
                                        LinkKindEnum::Applet);
}
