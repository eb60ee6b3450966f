/*
 * Builds a page of three links in memory and exposes it through C functions. The browser and
 * document leave as raw pointers that own one reference each, which the caller gives back through
 * ClientPage_Release. ClientPage_Destroy frees only the page and releases none of those
 * references.
 */
#include "client_page.h"

#include "browser/memory/accounting.h"
#include "browser/memory/page.h"

using NavmarkEngine::ComPtr;

struct ClientPage {
    NavmarkBrowser::Page page;
};

namespace {

void* Detached(ComPtr<IUnknown> pUnknown) {
    IUnknown* p = pUnknown.Get();
    // pUnknown drops its own reference on return, so this extra one is what the caller receives.
    p->AddRef();
    return p;
}

} // namespace

extern "C" {

ClientPage* ClientPage_Create(void) {
    auto* pPage = new ClientPage;
    pPage->page.Top().AddLink(OLESTR("First"), OLESTR("http://example.test/1"));
    pPage->page.Top().AddLink(OLESTR("Second"), OLESTR("http://example.test/2"));
    pPage->page.Top().AddLink(OLESTR("Third"), OLESTR("http://example.test/3"));
    return pPage;
}

void ClientPage_Destroy(ClientPage* pPage) {
    delete pPage;
}

void* ClientPage_NewBrowser(const ClientPage* pPage) {
    return Detached(pPage->page.Browser());
}

void* ClientPage_NewDocument(const ClientPage* pPage) {
    return Detached(pPage->page.Document());
}

void ClientPage_Release(void* pUnknown) {
    static_cast<IUnknown*>(pUnknown)->Release();
}

size_t ClientPage_LiveObjects(void) {
    return NavmarkBrowser::LiveObjectCount();
}

} // extern "C"
