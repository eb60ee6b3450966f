/*
 * Runs the engine over a page and turns the result into plain values that tests can compare, and
 * supplies the browser, options and scratch folders they need. For a ChromiumTest, SetUp starts
 * the browser, OpenAndScan loads a page and passes the browser's and the document's objects to
 * ScanItems, and TearDown ends the browser and then counts the objects still alive. A test that
 * keeps a reference of its own past its body therefore fails there.
 */
#include "chromium_test_support.h"

#include "browser/chromium/accounting.h"
#include "browser/chromium/browser_process.h"
#include "browser/chromium/chromium_error.h"
#include "browser/text/utf_text.h"
#include "engine/navmark_cpp.h"
#include "facade/link_kind_name.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

using NavmarkEngine::ComPtr;

namespace NavmarkChromiumTest {

namespace {

constexpr const char* kLoopbackOnly = "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1";

} // namespace

std::vector<ScannedItem> ScanItems(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems) {
    NavmarkCpp engine;
    engine.ScanIEDocument(pBrowser, pDocument, nMaxItems);
    std::vector<ScannedItem> vecItems;
    // No count is asked for: the first index with null ends the list.
    for (int i = 0;; ++i) {
        const LinkInfo* pInfo = engine.GetLinkInfoEx(i);
        if (pInfo == nullptr) {
            break;
        }
        vecItems.push_back(ScannedItem{pInfo->m_kind, pInfo->m_nDocIndex, pInfo->m_nMainIndex,
                                       pInfo->m_nSubIndex, pInfo->m_strText});
    }
    return vecItems;
}

WideString Folded(WideStringView wstr) {
    WideString wstrFolded;
    bool bBlank = false;
    for (const char16_t c : wstr) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\u00A0') {
            // A blank is only noted here and written before the next visible character, so blanks
            // at the end are never written. With nothing written yet it is not even noted: " a \t
            // b " gives "a b".
            bBlank = !wstrFolded.empty();
            continue;
        }
        if (bBlank) {
            wstrFolded.push_back(u' ');
            bBlank = false;
        }
        wstrFolded.push_back(c);
    }
    return wstrFolded;
}

std::string Narrow(WideStringView wstr) {
    return NavmarkText::Utf8FromWide(wstr);
}

std::string KindName(LinkKindEnum kind) {
    // The cast carries the number over, so both enums must number their kinds alike.
    return std::string(NavmarkIEHelper::LinkKindName(static_cast<NavmarkIEHelper::LinkKind>(kind)));
}

std::string Describe(const ScannedItem& item) {
    return KindName(item.kind) + " " + std::to_string(item.nDoc) + " " +
           std::to_string(item.nMain) + " " + std::to_string(item.nSub) + " |" +
           Narrow(item.strText) + "|";
}

NavmarkChromium::ChromiumOptions TestOptions() {
    NavmarkChromium::ChromiumOptions options;
    options.vecExtraArguments.push_back(kLoopbackOnly);
    options.timeout = std::chrono::seconds(kTestBrowserTimeout);
    return options;
}

std::filesystem::path PagesFolder() {
    return std::filesystem::path(NAVMARK_CHROMIUM_PAGES);
}

std::filesystem::path ExamplesFolder() {
    return std::filesystem::path(NAVMARK_EXAMPLE_PAGES);
}

ScratchFolder::ScratchFolder() : ScratchFolder(std::filesystem::temp_directory_path()) {}

ScratchFolder::ScratchFolder(const std::filesystem::path& pathBase) {
    std::string strTemplate = (pathBase / "navmark-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs a writable buffer, and m_path is
    // taken from it afterwards.
    if (::mkdtemp(strTemplate.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    m_path = strTemplate;
    m_pathInner = m_path;
}

ScratchFolder::ScratchFolder(std::size_t nLength) : ScratchFolder() {
    std::string strInner = m_path.string();
    // For length 100, a 24-character path grows by a slash and 50 letters to 75, then by a slash
    // and 24 letters to 100. A path already long enough stays as it is, and Inner() equals Path().
    while (strInner.size() < nLength) {
        // Parts of at most 50 characters, far below any file name limit.
        const std::size_t nPart = std::min<std::size_t>(50, nLength - strInner.size() - 1);
        strInner += "/" + std::string(std::max<std::size_t>(nPart, 1), 'd');
    }
    m_pathInner = strInner;
    std::filesystem::create_directories(m_pathInner);
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // The error_code form reports a failed removal without an exception, which would end the
    // program if it left a destructor.
    std::filesystem::remove_all(m_path, error);
}

std::optional<std::string> MissingBrowser() {
    try {
        NavmarkChromium::FindBrowserExecutable("");
        return std::nullopt;
    } catch (const NavmarkChromium::ChromiumError& error) {
        return error.what();
    }
}

void ChromiumTest::SetUp() {
    if (const auto optWhy = MissingBrowser()) {
        GTEST_SKIP() << *optWhy;
    }
    m_pBrowser = std::make_unique<NavmarkChromium::ChromiumBrowser>(TestOptions());
}

void ChromiumTest::TearDown() {
    // Also runs after a skipped SetUp, where the pointer is null and reset does nothing. The
    // browser must go before the count, or its own objects would be counted as left over.
    m_pBrowser.reset();
    EXPECT_EQ(NavmarkChromium::LiveObjectCount(), 0u) << "Chromium-backed browser objects alive";
    for (const std::string& strObject : NavmarkChromium::DescribeLiveObjects()) {
        ADD_FAILURE() << "still alive: " << strObject;
    }
}

std::vector<ScannedItem> ChromiumTest::OpenAndScan(const std::string& strPage,
                                                   const std::filesystem::path& pathRoot) {
    m_pBrowser->Open(strPage, pathRoot);
    const ComPtr<IUnknown> pBrowser = m_pBrowser->Browser();
    const ComPtr<IUnknown> pDocument = m_pBrowser->Document();
    return ScanItems(pBrowser.Get(), pDocument.Get(), 100);
}

} // namespace NavmarkChromiumTest
