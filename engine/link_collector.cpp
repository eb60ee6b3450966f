#include "com/collection_access.h"
#include "com/owned_bstr.h"
#include "engine/navmark_cpp.h"

using namespace NavmarkEngine;

void NavmarkCpp::AddLinks(IHTMLElementCollection* pLinks, int nDoc) {
    const LONG nLinks = ReadLength(pLinks);
    for (LONG i = 0; i < nLinks; ++i) {
        CollectLink(pLinks, i, nDoc);
        PerformProgressStep();
    }
}

// One position of the links collection: its visible text as a Link item, or, when the browser
// reports none, its target address as a Ref item.
void NavmarkCpp::CollectLink(IHTMLElementCollection* pLinks, LONG nPosition, int nDoc) {
    const ComPtr<IDispatch> pItem = FetchItem(pLinks, nPosition);
    if (!pItem) {
        return;
    }
    const ComPtr<IHTMLElement> pElement = QueryAs<IHTMLElement>(pItem.Get(), IID_IHTMLElement);
    if (!pElement) {
        return;
    }
    // The position in the collection, so skipped entries leave gaps in the recorded indexes.
    const int nIndex = static_cast<int>(nPosition);
    {
        OwnedBstr bstrText;
        if (Obtained(pElement->get_innerText(bstrText.Put()), bstrText)) {
            WideStringView wstrText = bstrText.View();
            // Moves only the view, not the string. Text made up of spaces alone still gives a Link
            // item, with empty text, and not a Ref.
            TrimStringLeft(wstrText);
            AddLinkInfo(LinkKindEnum::Link, wstrText, nDoc, nIndex, 0);
            return;
        }
    }
    const ComPtr<IHTMLAnchorElement> pAnchor =
        QueryAs<IHTMLAnchorElement>(pElement.Get(), IID_IHTMLAnchorElement);
    if (!pAnchor) {
        return;
    }
    OwnedBstr bstrHref;
    if (Obtained(pAnchor->get_href(bstrHref.Put()), bstrHref)) {
        AddLinkInfo(LinkKindEnum::Ref, bstrHref.View(), nDoc, nIndex, 0);
    }
}

// Tabs and trailing blanks stay: "\r\n Home " becomes "Home ".
void NavmarkCpp::TrimStringLeft(WideStringView& wstr) {
    while (!wstr.empty() &&
           (wstr.front() == u' ' || wstr.front() == u'\r' || wstr.front() == u'\n')) {
        wstr.remove_prefix(1);
    }
}
