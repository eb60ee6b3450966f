// The native entry of the managed tests and the example: loads a site with the HTML loader and
// hands out its browser and document objects as IUnknown pointers, as a browser hands them to
// an add-on. Plain C functions with 32-bit integers and UTF-16 buffers, so that managed code
// calls them by platform invoke; no exception leaves them.
#include "browser/html/site_loader.h"
#include "browser/memory/accounting.h"
#include "browser/text/utf_text.h"
#include "navmark_platform/bstr_account.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>

using NavmarkEngine::ComPtr;

#define NAVMARK_SITE_API extern "C" __attribute__((visibility("default")))

namespace {

using NavmarkBrowser::LoadedSite;

// Copies the UTF-8 message into the caller's buffer of nCapacity UTF-16 units, cut to fit and
// NUL-terminated when there is room.
void CopyMessage(const std::string& strMessage, char16_t* pBuffer, std::int32_t nCapacity) {
    if (pBuffer == nullptr || nCapacity <= 0) {
        return;
    }
    const WideString wstr = NavmarkText::WideFromUtf8(strMessage);
    const auto nCopied =
        std::min<std::size_t>(wstr.size(), static_cast<std::size_t>(nCapacity) - 1);
    std::copy_n(wstr.begin(), nCopied, pBuffer);
    pBuffer[nCopied] = u'\0';
}

// Hands the reference over to the caller.
IUnknown* HandOver(ComPtr<IUnknown> p) noexcept {
    IUnknown* const pRaw = p.Get();
    p.Abandon();
    return pRaw;
}

} // namespace

// A loaded site; the caller frees it with NavmarkSiteFree.
struct NavmarkSite {
    LoadedSite site;
};

// Loads the page at pPath (nPathLength UTF-16 units) and its frames, the page's folder being
// the root. Returns the site, or null with the reason in pError (nErrorCapacity units).
NAVMARK_SITE_API NavmarkSite* NavmarkSiteLoad(const char16_t* pPath, std::int32_t nPathLength,
                                              char16_t* pError, std::int32_t nErrorCapacity) {
    try {
        if (pPath == nullptr || nPathLength < 0) {
            CopyMessage("no path given", pError, nErrorCapacity);
            return nullptr;
        }
        const std::string strPath =
            NavmarkText::Utf8FromWide(WideStringView(pPath, static_cast<std::size_t>(nPathLength)));
        auto pSite = std::make_unique<NavmarkSite>(NavmarkSite{NavmarkBrowser::LoadSite(strPath)});
        return pSite.release();
    } catch (const std::exception& error) {
        CopyMessage(error.what(), pError, nErrorCapacity);
    } catch (...) {
        CopyMessage("the site cannot be loaded", pError, nErrorCapacity);
    }
    return nullptr;
}

NAVMARK_SITE_API void NavmarkSiteFree(NavmarkSite* pSite) {
    delete pSite;
}

// New references to the window's browser object and to its top document (null when none can be
// made); the caller releases each with NavmarkSiteRelease.
NAVMARK_SITE_API IUnknown* NavmarkSiteBrowser(const NavmarkSite* pSite) {
    try {
        return pSite == nullptr ? nullptr : HandOver(pSite->site.page.Browser());
    } catch (...) {
        return nullptr;
    }
}

NAVMARK_SITE_API IUnknown* NavmarkSiteDocument(const NavmarkSite* pSite) {
    try {
        return pSite == nullptr ? nullptr : HandOver(pSite->site.page.Document());
    } catch (...) {
        return nullptr;
    }
}

NAVMARK_SITE_API void NavmarkSiteRelease(IUnknown* pUnknown) {
    if (pUnknown != nullptr) {
        pUnknown->Release();
    }
}

// The progress steps a scan of the site takes: the item total a client would pass.
NAVMARK_SITE_API std::int32_t NavmarkSiteProgressSteps(const NavmarkSite* pSite) {
    return pSite == nullptr ? 0 : pSite->site.ProgressSteps();
}

// The status texts the scans wrote into the browser's status bar, in order: their count, and
// text nIndex copied into pBuffer (nCapacity units, NUL-terminated); returns its length, or -1
// when there is no such text or it does not fit.
NAVMARK_SITE_API std::int32_t NavmarkSiteStatusTextCount(const NavmarkSite* pSite) {
    return pSite == nullptr ? 0 : static_cast<std::int32_t>(pSite->site.page.StatusTexts().size());
}

NAVMARK_SITE_API std::int32_t NavmarkSiteStatusText(const NavmarkSite* pSite, std::int32_t nIndex,
                                                    char16_t* pBuffer, std::int32_t nCapacity) {
    if (pSite == nullptr || nIndex < 0 || pBuffer == nullptr) {
        return -1;
    }
    const auto& vecTexts = pSite->site.page.StatusTexts();
    if (static_cast<std::size_t>(nIndex) >= vecTexts.size()) {
        return -1;
    }
    const WideString& wstr = vecTexts[static_cast<std::size_t>(nIndex)];
    if (nCapacity <= 0 || wstr.size() >= static_cast<std::size_t>(nCapacity)) {
        return -1;
    }
    std::copy(wstr.begin(), wstr.end(), pBuffer);
    pBuffer[wstr.size()] = u'\0';
    return static_cast<std::int32_t>(wstr.size());
}

// What is left of every site: live browser objects, the references they hold, live strings.
NAVMARK_SITE_API std::int32_t NavmarkSiteLiveObjects() {
    return static_cast<std::int32_t>(NavmarkBrowser::LiveObjectCount());
}

NAVMARK_SITE_API std::int32_t NavmarkSiteLiveReferences() {
    return static_cast<std::int32_t>(NavmarkBrowser::LiveReferenceCount());
}

NAVMARK_SITE_API std::int32_t NavmarkSiteLiveStrings() {
    return static_cast<std::int32_t>(NavmarkPlatform::GetBstrAccount().nLive);
}
