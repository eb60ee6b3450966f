/* A small in-memory page for the client programs, callable from C: three links, "First",
 * "Second" and "Third", on one document. */
#ifndef NAVMARK_CLIENT_PAGE_H
#define NAVMARK_CLIENT_PAGE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ClientPage ClientPage;

enum { CLIENT_PAGE_ITEMS = 3 };

ClientPage* ClientPage_Create(void);
void ClientPage_Destroy(ClientPage* pPage);
/* A new reference to the page's browser or document object, as an IUnknown pointer. */
void* ClientPage_NewBrowser(const ClientPage* pPage);
void* ClientPage_NewDocument(const ClientPage* pPage);
/* Releases a reference handed out above. */
void ClientPage_Release(void* pUnknown);
/* The in-memory browser objects alive in the process. */
size_t ClientPage_LiveObjects(void);

#ifdef __cplusplus
}
#endif

#endif /* NAVMARK_CLIENT_PAGE_H */
