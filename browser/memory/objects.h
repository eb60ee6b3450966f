// Factories for the in-memory browser's COM objects. Each returns a new object holding one
// reference, which the caller owns.
#pragma once

#include "browser/memory/page_state.h"
#include "com/browser_interfaces.h"

#include <memory>

namespace NavmarkBrowser {

IWebBrowser2* NewBrowserObject(std::shared_ptr<PageState> pState);
IHTMLDocument2* NewDocumentObject(std::shared_ptr<PageState> pState,
                                  std::shared_ptr<DocumentNode> pDocument);
IHTMLElement* NewElementObject(std::shared_ptr<PageState> pState,
                               std::shared_ptr<ElementNode> pElement);
IHTMLElementCollection* NewCollectionObject(std::shared_ptr<PageState> pState,
                                            std::shared_ptr<CollectionNode> pCollection,
                                            std::string strWhat);
IHTMLFramesCollection2* NewFramesObject(std::shared_ptr<PageState> pState,
                                        std::shared_ptr<DocumentNode> pDocument);
IHTMLWindow2* NewWindowObject(std::shared_ptr<PageState> pState, std::shared_ptr<FrameNode> pFrame);
// An object that answers IUnknown and IDispatch only.
IDispatch* NewPlainObject(std::shared_ptr<PageState> pState);

} // namespace NavmarkBrowser
