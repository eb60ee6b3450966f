// Factories for the Chromium-backed browser objects. Each returns a new object holding one
// reference, which the caller owns.
#pragma once

#include "browser/chromium/document_state.h"
#include "com/browser_interfaces.h"

#include <memory>
#include <string>

namespace NavmarkChromium {

IWebBrowser2* NewBrowserObject(std::shared_ptr<PageSession> pSession);
IHTMLDocument2* NewDocumentObject(std::shared_ptr<DocumentState> pDocument);
IHTMLElement* NewElementObject(std::shared_ptr<DocumentState> pDocument,
                               std::shared_ptr<ElementModel> pElement);
IHTMLElementCollection* NewCollectionObject(std::shared_ptr<DocumentState> pDocument,
                                            std::shared_ptr<const ElementList> pItems,
                                            std::string strWhat);
IHTMLFramesCollection2* NewFramesObject(std::shared_ptr<DocumentState> pDocument);
IHTMLWindow2* NewWindowObject(std::shared_ptr<DocumentState> pParent, std::size_t nFrame);

// The entry that a collection lookup names (name: VT_I4 position, index: VT_I4 0 or empty),
// or E_INVALIDARG.
HRESULT ItemAt(const std::shared_ptr<DocumentState>& pDocument, const ElementList& items,
               const VARIANT& name, const VARIANT& index, IDispatch** pdisp);

} // namespace NavmarkChromium
