/* A C client of the NavmarkManagedCpp library: every error of the library reaches it as a
 * status, and the process goes on. Prints each failed check and exits non-zero if any. The
 * scans need the in-memory browser's page (NAVMARK_CLIENT_PAGE); the rest runs without. */
#include "facade/navmark_facade.h"

#ifdef NAVMARK_CLIENT_PAGE
#include "client_page.h"
#else
/* Without the page the type stays incomplete. That is enough for the pointer in Client, which is
   then NULL. */
typedef struct ClientPage ClientPage;
#endif

#include <stdio.h>
#include <string.h>

static int g_nFailures = 0;

/* Evaluates the condition once, so calls with effects may stand inside it. A failure is counted
   and the run goes on. The do-while makes the macro a single statement that takes a semicolon,
   also in an if without braces. */
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);          \
            ++g_nFailures;                                                                         \
        }                                                                                          \
    } while (0)

/* What the callbacks do, per facade. */
typedef struct Client {
    /* Set to NULL by OnItem when it destroys the facade, so a test can see that this happened. */
    NavmarkFacade* pFacade;
    ClientPage* pPage;
    int nItems;
    int nSteps;
    int nLastItem;
    /* The item at which the callback acts; -1: never. */
    int nFailAt;
    int nNestAt;
    int nDestroyAt;
    /* The answers to the calls made inside the callback, kept here so that the test can check them
       once the outer scan has returned. */
    NavmarkStatus nestedScan;
    NavmarkStatus nestedDispose;
} Client;

static void ClientInit(Client* pClient, NavmarkFacade* pFacade, ClientPage* pPage) {
    memset(pClient, 0, sizeof *pClient);
    pClient->pFacade = pFacade;
    pClient->pPage = pPage;
    /* Zero is a valid item index, so the index fields need -1 after the memset; otherwise the
       callback would act on the first item of every test. */
    pClient->nLastItem = -1;
    pClient->nFailAt = -1;
    pClient->nNestAt = -1;
    pClient->nDestroyAt = -1;
}

#ifdef NAVMARK_CLIENT_PAGE
/* Both references are released whatever the scan returned, so that the live-object checks after a
   failed scan see only what the library still holds. */
static NavmarkStatus Scan(Client* pClient) {
    void* pBrowser = ClientPage_NewBrowser(pClient->pPage);
    void* pDocument = ClientPage_NewDocument(pClient->pPage);
    const NavmarkStatus status =
        NavmarkFacade_ScanIEDocument(pClient->pFacade, pBrowser, pDocument, 10);
    ClientPage_Release(pDocument);
    ClientPage_Release(pBrowser);
    return status;
}
#endif

static int32_t NAVMARK_CALL OnItem(void* pContext, NavmarkFacade* pSender,
                                   NavmarkAddItemEventArgs* pArgs) {
    Client* pClient = (Client*)pContext;
    CHECK(pSender == pClient->pFacade);
    ++pClient->nItems;
    pClient->nLastItem = pArgs->ItemIndex;
#ifdef NAVMARK_CLIENT_PAGE
    /* Both calls are made while the outer scan is running. The nested scan must be refused: if it
       ran, it would reach the same item and call this function again. */
    if (pArgs->ItemIndex == pClient->nNestAt) {
        pClient->nestedScan = Scan(pClient);
        pClient->nestedDispose = NavmarkFacade_Dispose(pSender);
    }
#endif
    /* After this call pSender must not be used again; what follows reads only the client. */
    if (pArgs->ItemIndex == pClient->nDestroyAt) {
        CHECK(NavmarkFacade_Destroy(pSender) == NAVMARK_OK);
        pClient->pFacade = NULL;
    }
    /* A result other than 0 reports failure, which the caller of the scan or raise gets as
       NAVMARK_E_CALLBACK_FAILED. */
    return pArgs->ItemIndex == pClient->nFailAt ? 1 : 0;
}

static int32_t NAVMARK_CALL OnStep(void* pContext, NavmarkFacade* pSender,
                                   NavmarkProgressStepEventArgs* pArgs) {
    Client* pClient = (Client*)pContext;
    (void)pSender;
    /* Scan and the direct raise both pass 10 as the maximum, so one value fits both paths. */
    CHECK(pArgs->ValueMax == 10);
    ++pClient->nSteps;
    return 0;
}

/* The callbacks get pClient as their context, so the client must live as long as the facade can
   call them. Its fields are set before the callbacks are registered. The caller destroys the
   facade, or lets its callback do so. */
static NavmarkFacade* NewFacade(Client* pClient, ClientPage* pPage) {
    NavmarkFacade* pFacade = NULL;
    CHECK(NavmarkFacade_Create(&pFacade) == NAVMARK_OK);
    CHECK(pFacade != NULL);
    ClientInit(pClient, pFacade, pPage);
    CHECK(NavmarkFacade_SetAddItemCallback(pFacade, &OnItem, pClient) == NAVMARK_OK);
    CHECK(NavmarkFacade_SetProgressStepCallback(pFacade, &OnStep, pClient) == NAVMARK_OK);
    return pFacade;
}

static void RefusesInvalidArguments(void) {
    Client client;
    NavmarkFacade* pFacade = NewFacade(&client, NULL);
    NavmarkLinkInfo info;
    int32_t nLength = 0;
    int32_t nValue = 0;
    uint16_t buffer[2];
    CHECK(NavmarkFacade_Create(NULL) == NAVMARK_E_INVALID_ARGUMENT);
    CHECK(NavmarkFacade_ScanIEDocument(pFacade, NULL, NULL, 10) == NAVMARK_E_INVALID_ARGUMENT);
    CHECK(NavmarkFacade_ScanIEDocument(NULL, NULL, NULL, 10) == NAVMARK_E_INVALID_ARGUMENT);
    CHECK(NavmarkFacade_Dispose(NULL) == NAVMARK_E_INVALID_ARGUMENT);
    CHECK(NavmarkFacade_SetAddItemCallback(NULL, &OnItem, &client) == NAVMARK_E_INVALID_ARGUMENT);
    CHECK(NavmarkFacade_GetLinkInfo(pFacade, 0, NULL) == NAVMARK_E_INVALID_ARGUMENT);
    CHECK(NavmarkFacade_GetLinkInfoEx(NULL, 0, &info) == NAVMARK_E_INVALID_ARGUMENT);
    CHECK(NavmarkFacade_GetLinkString(pFacade, 0, buffer, -1, &nLength) ==
          NAVMARK_E_INVALID_ARGUMENT);
    /* A null buffer is refused when its stated size is 2; with size 0 it is a valid question for
       the length, as ScansAndLooksUp uses it. */
    CHECK(NavmarkFacade_GetLinkString(pFacade, 0, NULL, 2, &nLength) == NAVMARK_E_INVALID_ARGUMENT);
    CHECK(NavmarkFacade_GetLinkString(pFacade, 0, buffer, 2, NULL) == NAVMARK_E_INVALID_ARGUMENT);
    CHECK(NavmarkFacade_GetUserData(pFacade, &nValue, NULL) == NAVMARK_E_INVALID_ARGUMENT);
    /* Numbers that belong to no facade are answered with "not found", not as invalid arguments. */
    CHECK(NavmarkFacade_RaiseItemAdded(0, -1) == NAVMARK_E_NOT_FOUND);
    CHECK(NavmarkFacade_RaiseItemAdded(0, INT32_MAX) == NAVMARK_E_NOT_FOUND);
    /* Destroying NULL is allowed, as with free. */
    CHECK(NavmarkFacade_Destroy(NULL) == NAVMARK_OK);
    CHECK(client.nItems == 0);
    CHECK(NavmarkFacade_Destroy(pFacade) == NAVMARK_OK);
}

/* The direct path: a raise reaches the callbacks, a failing callback comes back as a status,
 * and a facade destroyed from its own callback is gone for the next raise. */
static void DirectPathReachesTheCallbacks(void) {
    Client client;
    NavmarkFacade* pFacade = NewFacade(&client, NULL);
    int32_t nAddItem = -1;
    int32_t nProgressStep = -1;
    /* The two numbers stand for this facade in the raise functions, which take no facade pointer. */
    CHECK(NavmarkFacade_GetUserData(pFacade, &nAddItem, &nProgressStep) == NAVMARK_OK);
    CHECK(nProgressStep == nAddItem + 1);
    CHECK(NavmarkFacade_RaiseItemAdded(7, nAddItem) == NAVMARK_OK);
    CHECK(client.nLastItem == 7);
    CHECK(NavmarkFacade_RaiseProgressStep(1, 10, nProgressStep) == NAVMARK_OK);
    CHECK(client.nSteps == 1);
    client.nFailAt = 4;
    /* An item raised with the progress number still reaches the item callback: both numbers lead
       to the same facade. The failing call counts as well, so nItems is 2, for items 7 and 4. */
    CHECK(NavmarkFacade_RaiseItemAdded(4, nProgressStep) == NAVMARK_E_CALLBACK_FAILED);
    CHECK(client.nItems == 2);
    client.nDestroyAt = 5;
    /* The callback destroys the facade and returns 0, so the raise that was under way still ends
       with OK. Afterwards neither number finds a facade, and nItems stays at 3 for items 7, 4 and
       5. No Destroy is needed at the end. */
    CHECK(NavmarkFacade_RaiseItemAdded(5, nAddItem) == NAVMARK_OK);
    CHECK(client.pFacade == NULL);
    CHECK(NavmarkFacade_RaiseItemAdded(6, nAddItem) == NAVMARK_E_NOT_FOUND);
    CHECK(NavmarkFacade_RaiseProgressStep(0, 1, nProgressStep) == NAVMARK_E_NOT_FOUND);
    CHECK(client.nItems == 3);
}

#ifdef NAVMARK_CLIENT_PAGE

static void ScansAndLooksUp(ClientPage* pPage) {
    Client client;
    NavmarkFacade* pFacade = NewFacade(&client, pPage);
    CHECK(Scan(&client) == NAVMARK_OK);
    CHECK(client.nItems == CLIENT_PAGE_ITEMS);
    CHECK(client.nSteps == CLIENT_PAGE_ITEMS);

    NavmarkLinkInfo info;
    CHECK(NavmarkFacade_GetLinkInfoEx(pFacade, 1, &info) == NAVMARK_OK);
    CHECK(info.LinkKind == 0 && info.DocIndex == 0 && info.MainIndex == 1 && info.SubIndex == 0);
    /* Indexes start at 0, so the number of items is the first index past the end. */
    CHECK(NavmarkFacade_GetLinkInfoEx(pFacade, CLIENT_PAGE_ITEMS, &info) == NAVMARK_E_NOT_FOUND);
    /* GetLinkInfo finds nothing for item 0 but does for item 2, and GetLinkString below behaves
       the same way. */
    CHECK(NavmarkFacade_GetLinkInfo(pFacade, 0, &info) == NAVMARK_E_NOT_FOUND);
    CHECK(NavmarkFacade_GetLinkInfo(pFacade, 2, &info) == NAVMARK_OK);

    /* The text of the last item, "Third": its length first, then into a buffer. */
    int32_t nLength = -1;
    uint16_t buffer[8];
    /* Asking with no buffer and size 0 gives "too small" but still sets the length. "Third" has 5
       units and needs a sixth for the closing zero, so 4 is too small and 8 is enough. The
       reported length leaves the zero out. */
    CHECK(NavmarkFacade_GetLinkString(pFacade, 2, NULL, 0, &nLength) == NAVMARK_E_BUFFER_TOO_SMALL);
    CHECK(nLength == 5);
    CHECK(NavmarkFacade_GetLinkString(pFacade, 2, buffer, 4, &nLength) ==
          NAVMARK_E_BUFFER_TOO_SMALL);
    CHECK(NavmarkFacade_GetLinkString(pFacade, 2, buffer, 8, &nLength) == NAVMARK_OK);
    CHECK(nLength == 5 && buffer[0] == 'T' && buffer[4] == 'd' && buffer[5] == 0);
    CHECK(NavmarkFacade_GetLinkString(pFacade, 0, buffer, 8, &nLength) == NAVMARK_E_NOT_FOUND);

    /* Disposing twice is allowed. A scan after it returns OK, yet leaves nothing to look up; the
       facade itself still has to be destroyed. */
    CHECK(NavmarkFacade_Dispose(pFacade) == NAVMARK_OK);
    CHECK(NavmarkFacade_Dispose(pFacade) == NAVMARK_OK);
    CHECK(Scan(&client) == NAVMARK_OK);
    CHECK(NavmarkFacade_GetLinkInfoEx(pFacade, 0, &info) == NAVMARK_E_NOT_FOUND);
    CHECK(NavmarkFacade_Destroy(pFacade) == NAVMARK_OK);
}

static void FailingCallbackEndsTheScanWoundUp(ClientPage* pPage) {
    Client client;
    NavmarkFacade* pFacade = NewFacade(&client, pPage);
    client.nFailAt = 1;
    CHECK(Scan(&client) == NAVMARK_E_CALLBACK_FAILED);
    /* Items 0 and 1 were reported before the failure ended the scan, so the count is 2, not the
       whole page. */
    CHECK(client.nItems == 2);
    CHECK(ClientPage_LiveObjects() == 0);
    client.nFailAt = -1;
    /* The counter runs on over several scans, so it is reset before the full scan that shows the
       facade still works. */
    client.nItems = 0;
    CHECK(Scan(&client) == NAVMARK_OK);
    CHECK(client.nItems == CLIENT_PAGE_ITEMS);

    CHECK(NavmarkFacade_Destroy(pFacade) == NAVMARK_OK);
}

static void NestedScanAndDisposalAreRefused(ClientPage* pPage) {
    Client client;
    NavmarkFacade* pFacade = NewFacade(&client, pPage);
    client.nNestAt = 1;
    CHECK(Scan(&client) == NAVMARK_OK);
    CHECK(client.nestedScan == NAVMARK_E_NESTED_CALL);
    CHECK(client.nestedDispose == NAVMARK_E_NESTED_CALL);
    /* The refused calls do not disturb the outer scan, which still reports the whole page. */
    CHECK(client.nItems == CLIENT_PAGE_ITEMS);
    CHECK(NavmarkFacade_Destroy(pFacade) == NAVMARK_OK);
}

static void DestructionFromItsOwnCallbackDetachesIt(ClientPage* pPage) {
    Client client;
    /* The returned pointer is not kept because the client holds it, and the callback destroys the
       facade at item 0. */
    NewFacade(&client, pPage);
    client.nDestroyAt = 0;
    CHECK(Scan(&client) == NAVMARK_OK);
    /* No callback comes after the destruction, although the scan itself returns OK and lets go of
       all page objects. */
    CHECK(client.nItems == 1);
    CHECK(ClientPage_LiveObjects() == 0);
}

#endif /* NAVMARK_CLIENT_PAGE */

static void EveryStatusHasAText(void) {
    /* Goes one past NAVMARK_E_INTERNAL on purpose: a number outside the list must also give a
       text, never NULL or an empty one. */
    for (NavmarkStatus status = NAVMARK_OK; status <= NAVMARK_E_INTERNAL + 1; ++status) {
        const char* pszText = NavmarkStatus_Text(status);
        CHECK(pszText != NULL && pszText[0] != '\0');
    }
    CHECK(strcmp(NavmarkStatus_Text(-1), "unknown status") == 0);
}

int main(void) {
    RefusesInvalidArguments();
    DirectPathReachesTheCallbacks();
    EveryStatusHasAText();
#ifdef NAVMARK_CLIENT_PAGE
    /* The scan tests share one page, so each must leave it without live objects. The last check
       runs after the page is destroyed and covers the page's own objects too. */
    ClientPage* pPage = ClientPage_Create();
    ScansAndLooksUp(pPage);
    FailingCallbackEndsTheScanWoundUp(pPage);
    NestedScanAndDisposalAreRefused(pPage);
    DestructionFromItsOwnCallbackDetachesIt(pPage);
    ClientPage_Destroy(pPage);
    CHECK(ClientPage_LiveObjects() == 0);
#endif
    /* Failed checks do not stop the run, so the exit status is decided here from the count. */
    if (g_nFailures != 0) {
        fprintf(stderr, "%d checks failed\n", g_nFailures);
        return 1;
    }
    puts("every check passed");
    return 0;
}
