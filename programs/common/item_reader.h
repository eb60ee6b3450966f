// The tools' own reading of a page through the browser interfaces, beside the library's scan:
// the item set for today's pages (--items all), what a user needs to see of each item's
// element (its address, type, states and value), and the element an item stands for. It walks
// the documents and collections as the library's scan does, so documents, main and sub
// indices mean the same, and it writes nothing into the page.
#pragma once

#include "com/com_ptr.h"
#include "com/item_rules.h"
#include "programs/common/page_scan.h"
#include "programs/common/scan_result.h"

#include <optional>
#include <vector>

namespace NavmarkCli {

// The all item set: every control a user can act on, each form's in document order, with the
// same indices and, like the library's scan, links first, then form fields, embeds, applets
// of each document in turn. The text boxes that take typed text have the labels in turn (the
// n-th the n-th label, whether it holds a value or not); one without a value shows its label
// as its text, and none is written into the page. Fills the items (with their states) and the
// progress steps.
ScanReport CollectAllItems(IUnknown* pDocument, int nMaxItems, const ProgressObserver& fnProgress);

// A scan of the page with the item set: the library's scan (classic) or CollectAllItems (all),
// then, with bReadStates (for output that shows them), every item's state (AddItemStates; the
// all item set reads them as it goes).
ScanReport ScanItems(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems,
                     NavmarkItems::ItemSet itemSet, const ProgressObserver& fnProgress,
                     std::size_t nExpectedItems = 0, bool bReadStates = true);

// Fills each item's state from its element, found as ElementOf finds it.
void AddItemStates(IUnknown* pDocument, std::vector<ScannedItem>& vecItems);

// The element an item of the set stands for, found through the collections the scan read
// (the document by its index, its links, forms and the form's all-collection, embeds,
// applets) and checked to be of the item's kind by the item set's rule; empty when it is not
// there.
NavmarkEngine::ComPtr<IHTMLElement> ElementOf(IUnknown* pDocument, const ScannedItem& item,
                                              NavmarkItems::ItemSet itemSet);
// The element at a form's position, without a check of its kind.
NavmarkEngine::ComPtr<IHTMLElement> FormElementAt(IUnknown* pDocument, int nDoc, int nForm,
                                                  int nElement);

// The state of an element of that kind (form_control.h's reads, a link's address).
ItemState StateOf(IHTMLElement* pElement, NavmarkIEHelper::LinkKind kind);

// Writes a value into a text box through the browser's write path; false when it refuses.
bool WriteValue(IHTMLElement* pElement, std::string_view strUtf8Value);

} // namespace NavmarkCli
