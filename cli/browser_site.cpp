#include "cli/browser_site.h"

#include "browser/chromium/file_address.h"
#include "browser/text/utf_text.h"

namespace NavmarkCli {

namespace {

NavmarkBrowser::LoadedDocument Document(int nIndex, const NavmarkChromium::DocumentRecord& record) {
    NavmarkBrowser::LoadedDocument document;
    using Content = NavmarkBrowser::LoadedDocument::Content;
    document.nDocIndex = nIndex;
    document.nParentDoc = record.nParent;
    document.strAddress = record.strAddress;
    document.strEncoding = record.strCharacterSet;
    if (record.strAddress.empty()) {
        document.strAddress = "(not readable)";
        document.content = Content::MissingFile;
    } else if (record.strAddress.rfind("about:", 0) == 0) {
        document.content = Content::Blank;
    } else {
        document.pathFile = NavmarkChromium::FilePathOf(record.strAddress).value_or("");
    }
    return document;
}

} // namespace

NavmarkBrowser::LoadedSite SiteOfBrowser(const NavmarkChromium::ChromiumBrowser& browser) {
    NavmarkBrowser::LoadedSite site;
    const auto& vecDocuments = browser.Documents();
    for (std::size_t i = 0; i < vecDocuments.size(); ++i) {
        site.vecDocuments.push_back(Document(static_cast<int>(i), vecDocuments[i]));
    }
    for (const auto& refused : browser.RefusedFrames()) {
        site.vecRefusedFrames.push_back({refused.nParent, refused.strAddress, refused.strReason});
    }
    site.vecWarnings = browser.Failures();
    site.pathRoot = browser.Root().value_or("");
    return site;
}

void AddBrowserRecords(const NavmarkChromium::ChromiumBrowser& browser, ScanReport& report) {
    for (const WideString& strStatus : browser.StatusTexts()) {
        report.vecStatusTexts.push_back(NavmarkText::Utf8FromWide(strStatus));
    }
    for (const auto& written : browser.WrittenValues()) {
        report.vecLabels.push_back({written.nDocument, written.nForm, written.nElement,
                                    NavmarkText::Utf8FromWide(written.strValue)});
    }
}

} // namespace NavmarkCli
