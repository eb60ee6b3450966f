#include "programs/common/page_scan.h"

#include "browser/text/utf_text.h"
#include "facade/navmark_managed_cpp.h"
#include "programs/common/item_reader.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <unordered_map>

namespace NavmarkCli {

namespace {

namespace ClientErrors = NavmarkIEHelper::ClientErrors;
using NavmarkIEHelper::NavmarkManagedCpp;

// Subscribes to the facade's events for the length of one scan and keeps what they report.
class ScanListener {
public:
    ScanListener(NavmarkManagedCpp& facade, ScanReport& report, const ProgressObserver& fnProgress)
        : m_facade(facade), m_report(report), m_fnProgress(fnProgress),
          m_itemHandler(this, &ScanListener::OnItemAdded),
          m_progressHandler(this, &ScanListener::OnProgressStep) {
        m_facade.add_AddItemEvent(m_itemHandler);
        m_facade.add_ProgressStepEvent(m_progressHandler);
    }
    ScanListener(const ScanListener&) = delete;
    ScanListener& operator=(const ScanListener&) = delete;
    ~ScanListener() {
        m_facade.remove_ProgressStepEvent(m_progressHandler);
        m_facade.remove_AddItemEvent(m_itemHandler);
    }

private:
    // The item is read through the library's C interface into a buffer kept for the whole
    // scan: the facade class's GetLinkInfo and GetLinkString would make a descriptor and a
    // string for every item, and ask for the text's length before copying it. The errors are
    // the ones those two would throw.
    void OnItemAdded(NavmarkManagedCpp& sender, NavmarkManagedCpp::AddItemEventArgs& args) {
        const int nItem = args.ItemIndex();
        NavmarkLinkInfo info{};
        const NavmarkStatus infoStatus = NavmarkFacade_GetLinkInfo(sender.Handle(), nItem, &info);
        if (infoStatus != NAVMARK_E_NOT_FOUND) {
            ClientErrors::Check(infoStatus, "GetLinkInfo");
        }
        const NavmarkStatus textStatus = ReadText(sender.Handle(), nItem);
        if (textStatus != NAVMARK_E_NOT_FOUND) {
            ClientErrors::Check(textStatus, "GetLinkString");
        }
        if (infoStatus == NAVMARK_E_NOT_FOUND || textStatus == NAVMARK_E_NOT_FOUND) {
            throw std::logic_error("the facade does not answer for the item just added");
        }
        m_report.vecItems.push_back(
            {nItem,
             static_cast<NavmarkIEHelper::LinkKind>(info.LinkKind),
             info.DocIndex,
             info.MainIndex,
             info.SubIndex,
             NavmarkText::Utf8FromWide(WideStringView(m_wstrText.data(), m_nTextLength)),
             {}});
    }

    // The text of item nItem into m_wstrText (m_nTextLength units), which grows when a text
    // does not fit.
    NavmarkStatus ReadText(NavmarkFacade* pFacade, int nItem) {
        static_assert(sizeof(OLECHAR) == sizeof(std::uint16_t));
        std::int32_t nLength = 0;
        NavmarkStatus status = NAVMARK_E_BUFFER_TOO_SMALL;
        while (status == NAVMARK_E_BUFFER_TOO_SMALL) {
            if (static_cast<std::size_t>(nLength) > m_wstrText.size()) {
                m_wstrText.resize(static_cast<std::size_t>(nLength));
            }
            status = NavmarkFacade_GetLinkString(
                pFacade, nItem, reinterpret_cast<std::uint16_t*>(m_wstrText.data()),
                static_cast<std::int32_t>(std::min<std::size_t>(m_wstrText.size(), INT32_MAX)),
                &nLength);
        }
        m_nTextLength = status == NAVMARK_OK ? static_cast<std::size_t>(nLength) : 0;
        return status;
    }

    void OnProgressStep(NavmarkManagedCpp&, NavmarkManagedCpp::ProgressStepEventArgs& args) {
        m_report.nProgressSteps = args.Value();
        if (m_fnProgress) {
            m_fnProgress(args.Value(), args.ValueMax());
        }
    }

    NavmarkManagedCpp& m_facade;
    ScanReport& m_report;
    const ProgressObserver& m_fnProgress;
    NavmarkManagedCpp::AddItemEventHandler m_itemHandler;
    NavmarkManagedCpp::ProgressStepEventHandler m_progressHandler;
    WideString m_wstrText = WideString(64, OLECHAR{0});
    std::size_t m_nTextLength = 0;
};

// Where each form element stands: document, form and position in the form, built once for the
// whole site. An element listed twice keeps its first place (documents, forms and elements in
// order).
class ElementPlaces {
public:
    explicit ElementPlaces(const NavmarkBrowser::LoadedSite& site) {
        for (const auto& document : site.vecDocuments) {
            const auto& vecForms = document.pDocument->forms.vecItems;
            for (std::size_t nForm = 0; nForm < vecForms.size(); ++nForm) {
                const auto& vecAll = vecForms[nForm]->all.vecItems;
                for (std::size_t nElement = 0; nElement < vecAll.size(); ++nElement) {
                    m_mapPlaces.emplace(vecAll[nElement].get(),
                                        Place{document.nDocIndex, static_cast<int>(nForm),
                                              static_cast<int>(nElement)});
                }
            }
        }
    }

    // The label and where the element it went into stands (-1 each when it is in no form).
    WrittenLabel Locate(const NavmarkBrowser::WrittenValue& written) const {
        WrittenLabel label;
        label.strLabel = NavmarkText::Utf8FromWide(written.strValue);
        const auto it = m_mapPlaces.find(written.pElement.get());
        if (it != m_mapPlaces.end()) {
            label.nDocIndex = it->second.nDocIndex;
            label.nFormIndex = it->second.nFormIndex;
            label.nElementIndex = it->second.nElementIndex;
        }
        return label;
    }

private:
    struct Place {
        int nDocIndex;
        int nFormIndex;
        int nElementIndex;
    };
    std::unordered_map<const NavmarkBrowser::ElementNode*, Place> m_mapPlaces;
};

} // namespace

ScanReport ScanObjects(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems,
                       const ProgressObserver& fnProgress, std::size_t nExpectedItems) {
    ScanReport report;
    report.nMaxItems = nMaxItems;
    report.vecItems.reserve(nExpectedItems);
    NavmarkManagedCpp facade;
    {
        const ScanListener listener(facade, report, fnProgress);
        facade.ScanIEDocument(pBrowser, pDocument, nMaxItems);
    }
    // Every item the events reported is in the list after the scan, and nothing else is.
    const auto nItems = static_cast<int>(report.vecItems.size());
    if ((nItems > 0 && !facade.GetLinkInfoEx(nItems - 1)) || facade.GetLinkInfoEx(nItems)) {
        throw std::logic_error("the facade's item list differs from its item-added events");
    }
    facade.Dispose();
    return report;
}

ScanReport ScanPage(const NavmarkBrowser::LoadedSite& site, int nMaxItems,
                    const ProgressObserver& fnProgress, bool bLocateLabels,
                    NavmarkItems::ItemSet itemSet, bool bReadStates) {
    // Room up front for about one item per progress step of the site's model: bounded by what
    // the page already holds, and more items still fit.
    ScanReport report =
        ScanItems(site.page.Browser().Get(), site.page.Document().Get(), nMaxItems, itemSet,
                  fnProgress, static_cast<std::size_t>(site.ProgressSteps()), bReadStates);
    // A call that ran out of memory was passed over, and what it would have given is missing.
    if (site.page.RanOutOfMemory()) {
        throw std::bad_alloc();
    }
    for (const auto& strStatus : site.page.StatusTexts()) {
        report.vecStatusTexts.push_back(NavmarkText::Utf8FromWide(strStatus));
    }
    if (bLocateLabels && !site.page.WrittenValues().empty()) {
        const ElementPlaces places(site);
        for (const auto& written : site.page.WrittenValues()) {
            report.vecLabels.push_back(places.Locate(written));
        }
    }
    return report;
}

ScanResult ResultOf(const NavmarkBrowser::LoadedSite& site) {
    using Content = NavmarkBrowser::LoadedDocument::Content;
    ScanResult result;
    result.pathRoot = site.pathRoot;
    for (const auto& document : site.vecDocuments) {
        ScannedDocument& scanned = result.vecDocuments.emplace_back();
        scanned.nDocIndex = document.nDocIndex;
        scanned.nParentDoc = document.nParentDoc;
        scanned.strAddress = document.strAddress;
        switch (document.content) {
        case Content::File:
            scanned.content = DocumentContent::File;
            break;
        case Content::Blank:
            scanned.content = DocumentContent::Blank;
            break;
        case Content::MissingFile:
            scanned.content = DocumentContent::MissingFile;
            break;
        case Content::NotHtml:
            scanned.content = DocumentContent::NotHtml;
            break;
        case Content::Ancestor:
            scanned.content = DocumentContent::Ancestor;
            break;
        case Content::Text:
            scanned.content = DocumentContent::Text;
            break;
        }
        scanned.pathFile = document.pathFile;
        scanned.strEncoding = document.strEncoding;
        scanned.strEncodingRule = document.strEncodingRule;
        scanned.strIncomplete = document.strIncomplete;
    }
    for (const auto& refused : site.vecRefusedFrames) {
        result.vecRefusedFrames.push_back(
            {refused.nParentDoc, refused.strAddress, refused.strReason});
    }
    result.vecWarnings = site.vecWarnings;
    return result;
}

} // namespace NavmarkCli
