/* The C interface of the NavmarkManagedCpp library: everything a client of any compiler, a C
 * program or managed code through platform invoke needs, and nothing that can throw or that
 * depends on a C++ runtime. No C++ exception leaves a function of this interface; every error is
 * a status code.
 *
 *   NavmarkFacade* pFacade = NULL;
 *   if (NavmarkFacade_Create(&pFacade) == NAVMARK_OK) {
 *       NavmarkFacade_SetAddItemCallback(pFacade, &OnItem, &myState);
 *       NavmarkStatus status = NavmarkFacade_ScanIEDocument(pFacade, pBrowser, pDocument, 40);
 *       ...
 *       NavmarkFacade_Destroy(pFacade);
 *   }
 *
 * Every integer is 32 bits; texts are UTF-16 with explicit lengths; the two structures hold
 * 32-bit integers only. NAVMARK_CALL is the calling convention of every function and callback
 * (__stdcall on 32-bit Windows, the default of platform invoke there); NAVMARK_API marks what the
 * library exports. Both come from the build of the NavmarkManagedCpp target.
 *
 * A facade owns one engine. A scan runs synchronously on the calling thread and calls the
 * facade's callbacks on it. One facade is used by one thread at a time; its callbacks may be
 * set, and the two raise functions called, from any thread. */
#ifndef NAVMARK_FACADE_H
#define NAVMARK_FACADE_H

#include <stdint.h>

#ifndef NAVMARK_API
#error "NAVMARK_API comes from the NavmarkManagedCpp target: link it to use the library"
#endif
#ifndef NAVMARK_CALL
#error "NAVMARK_CALL comes from the NavmarkManagedCpp target: link it to use the library"
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The result of every function: NAVMARK_OK or one of the errors below. */
typedef int32_t NavmarkStatus;

enum {
    NAVMARK_OK = 0,
    /* A null facade, document or out-pointer, or a negative buffer capacity. */
    NAVMARK_E_INVALID_ARGUMENT = 1,
    /* A scan or a disposal called from a callback of the facade's own running scan. */
    NAVMARK_E_NESTED_CALL = 2,
    /* Memory ran out; nothing was changed or everything was released again. */
    NAVMARK_E_OUT_OF_MEMORY = 3,
    /* A callback returned non-zero: the scan was wound up (registrations removed, references
     * released) and the callbacks after it were not called. */
    NAVMARK_E_CALLBACK_FAILED = 4,
    /* No item at that position, or no live facade under that user-data value. */
    NAVMARK_E_NOT_FOUND = 5,
    /* The buffer cannot hold the text; the length it needs was stored. */
    NAVMARK_E_BUFFER_TOO_SMALL = 6,
    /* Every user-data value of the process has been handed out. */
    NAVMARK_E_NO_USER_DATA_LEFT = 7,
    /* Any other failure inside the library. */
    NAVMARK_E_INTERNAL = 8
};

/* A facade: made by NavmarkFacade_Create, freed by NavmarkFacade_Destroy. */
typedef struct NavmarkFacade NavmarkFacade;

/* The argument of the item-added callback; a callback may change it. */
typedef struct NavmarkAddItemEventArgs {
    int32_t ItemIndex;
} NavmarkAddItemEventArgs;

/* The argument of the progress-step callback; a callback may change it. */
typedef struct NavmarkProgressStepEventArgs {
    int32_t Value;
    int32_t ValueMax;
} NavmarkProgressStepEventArgs;

/* The descriptor of one item. LinkKind: 0 link, 1 address, 2 applet, 3 form, 4 button, 5 text
 * box, 6 check box, 7 radio button, 8 image, 9 drop-down list, 10 embed. */
typedef struct NavmarkLinkInfo {
    int32_t LinkKind;
    int32_t DocIndex;
    int32_t MainIndex;
    int32_t SubIndex;
} NavmarkLinkInfo;

/* The callbacks: pContext is what the client set with the callback, pSender the facade. Return
 * 0 to go on; any other value says the callback failed, and the scan (or raise) ends with
 * NAVMARK_E_CALLBACK_FAILED. A callback must not let an exception of its own language out. */
typedef int32_t(NAVMARK_CALL* NavmarkAddItemCallback)(void* pContext, NavmarkFacade* pSender,
                                                      NavmarkAddItemEventArgs* pArgs);
typedef int32_t(NAVMARK_CALL* NavmarkProgressStepCallback)(void* pContext, NavmarkFacade* pSender,
                                                           NavmarkProgressStepEventArgs* pArgs);

/* A new facade with its own engine and two fresh user-data values, stored in *ppFacade. When
 * only the engine cannot be allocated the facade is made without one: it scans nothing and
 * finds nothing. */
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_Create(NavmarkFacade** ppFacade);

/* Makes the facade unreachable, waits for its callbacks running on other threads and frees
 * it; null does nothing. Called from a callback of the facade's own scan, it detaches the
 * callbacks at once and the scan frees the facade as it ends. Never fails. */
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_Destroy(NavmarkFacade* pFacade);

/* Destroys the engine; a second call does nothing. NAVMARK_E_NESTED_CALL from a callback of
 * the facade's own scan. */
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_Dispose(NavmarkFacade* pFacade);

/* Sets the one callback of each event (null: none) with the context it is called with. A change
 * applies from the next raise on. */
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_SetAddItemCallback(
    NavmarkFacade* pFacade, NavmarkAddItemCallback pfnCallback, void* pContext);
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_SetProgressStepCallback(
    NavmarkFacade* pFacade, NavmarkProgressStepCallback pfnCallback, void* pContext);

/* Scans the document pDocument (an IUnknown pointer of the browser's document) that the
 * browser pWebBrowser shows (an IUnknown pointer, or null: then no status text is shown);
 * nMaxItems is the item total the progress percentage is based on. Without an engine it
 * returns NAVMARK_OK at once, whatever the arguments. */
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_ScanIEDocument(NavmarkFacade* pFacade,
                                                                    void* pWebBrowser,
                                                                    void* pDocument,
                                                                    int32_t nMaxItems);

/* The descriptor of item nItem if it is the last item of the list (as during its item-added
 * callback); NAVMARK_E_NOT_FOUND otherwise. */
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_GetLinkInfo(NavmarkFacade* pFacade,
                                                                 int32_t nItem,
                                                                 NavmarkLinkInfo* pInfo);
/* The descriptor of item nItem, any position of the list; NAVMARK_E_NOT_FOUND otherwise. */
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_GetLinkInfoEx(NavmarkFacade* pFacade,
                                                                   int32_t nItem,
                                                                   NavmarkLinkInfo* pInfo);
/* The text of item nIndex up to its first NUL, if it is the last item of the list. Stores its
 * length in UTF-16 units in *pnLength and copies it to pBuffer (nCapacity units; a terminating
 * NUL follows when there is room); NAVMARK_E_BUFFER_TOO_SMALL when nCapacity is less than the
 * length (pBuffer may then be null), NAVMARK_E_NOT_FOUND when there is no such item. */
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_GetLinkString(NavmarkFacade* pFacade,
                                                                   int32_t nIndex,
                                                                   uint16_t* pBuffer,
                                                                   int32_t nCapacity,
                                                                   int32_t* pnLength);

/* The facade's two user-data values, under which the engine and the raise functions reach it. */
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_GetUserData(NavmarkFacade* pFacade,
                                                                 int32_t* pnAddItemUserData,
                                                                 int32_t* pnProgressStepUserData);

/* Raise the event of the facade registered under nUserData, as the engine does during a scan;
 * NAVMARK_E_NOT_FOUND, raising nothing, when no live facade is registered under it. Safe
 * against the facade's destruction on another thread. */
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_RaiseItemAdded(int32_t nItem,
                                                                    int32_t nUserData);
NAVMARK_API NavmarkStatus NAVMARK_CALL NavmarkFacade_RaiseProgressStep(int32_t nCurrent,
                                                                       int32_t nMax,
                                                                       int32_t nUserData);

/* A short English description of a status, never null. */
NAVMARK_API const char* NAVMARK_CALL NavmarkStatus_Text(NavmarkStatus status);

#ifdef __cplusplus
}
#endif

#endif /* NAVMARK_FACADE_H */
