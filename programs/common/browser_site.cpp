#include "programs/common/browser_site.h"

#include "browser/chromium/file_address.h"
#include "browser/text/utf_text.h"

#include <algorithm>

namespace NavmarkCli {

namespace {

ScannedDocument Document(int nIndex, const NavmarkChromium::DocumentRecord& record) {
    ScannedDocument document;
    document.nDocIndex = nIndex;
    document.nParentDoc = record.nParent;
    document.strAddress = record.strAddress;
    document.strEncoding = record.strCharacterSet;
    if (record.bMissingFile) {
        document.content = DocumentContent::MissingFile;
    } else if (record.strAddress.empty()) {
        document.strAddress = "(not readable)";
        document.content = DocumentContent::MissingFile;
    } else if (record.strAddress.rfind("about:", 0) == 0) {
        document.content = DocumentContent::Blank;
    } else {
        document.pathFile = NavmarkChromium::FilePathOf(record.strAddress).value_or("");
    }
    return document;
}

} // namespace

void AddBrowserRecords(const NavmarkChromium::ChromiumBrowser& browser, ScanResult& result) {
    const auto& vecDocuments = browser.Documents();
    for (std::size_t i = 0; i < vecDocuments.size(); ++i) {
        result.vecDocuments.push_back(Document(static_cast<int>(i), vecDocuments[i]));
    }
    for (const auto& refused : browser.RefusedFrames()) {
        result.vecRefusedFrames.push_back({refused.nParent, refused.strAddress, refused.strReason});
    }
    for (const std::string& strFailure : browser.Failures()) {
        result.vecWarnings.push_back(strFailure);
    }
    // A load cut short by the timeout: the page, and each frame named as not loaded, is not
    // loaded whole.
    if (const auto& optUnfinished = browser.Unfinished(); optUnfinished) {
        for (ScannedDocument& document : result.vecDocuments) {
            const auto& vecFrames = optUnfinished->vecFrameAddresses;
            if (document.nParentDoc < 0) {
                document.strIncomplete = optUnfinished->strReason;
            } else if (std::find(vecFrames.begin(), vecFrames.end(), document.strAddress) !=
                       vecFrames.end()) {
                document.strIncomplete = "its frame had not finished loading";
            }
        }
    }
    result.pathRoot = browser.Root().value_or("");
    for (const WideString& strStatus : browser.StatusTexts()) {
        result.report.vecStatusTexts.push_back(NavmarkText::Utf8FromWide(strStatus));
    }
    for (const auto& written : browser.WrittenValues()) {
        result.report.vecLabels.push_back({written.nDocument, written.nForm, written.nElement,
                                           NavmarkText::Utf8FromWide(written.strValue)});
    }
}

} // namespace NavmarkCli
