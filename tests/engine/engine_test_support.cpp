/*
 * Runs scans for the engine tests, reads back what the engine stored and records what it reported.
 * A Recorder registers two free functions that reach it through one global pointer, so only one
 * can be active at a time, and it has to exist before the scan it observes. After the scan,
 * Items() copies the stored links for comparison, and Narrow() makes their text printable in
 * failure messages.
 */
#include "engine_test_support.h"

#include "engine/link_kind_name.h"

using NavmarkEngine::LinkKindName;

namespace EngineTest {

namespace {

Recorder* g_pRecorder = nullptr;

void OnItem(int nItem, int /*nUserData*/) {
    g_pRecorder->vecItems.push_back(nItem);
    if (g_pRecorder->onItem) {
        g_pRecorder->onItem(nItem);
    }
}

void OnProgress(int nCurrent, int nMax, int /*nUserData*/) {
    g_pRecorder->vecProgress.emplace_back(nCurrent, nMax);
    if (g_pRecorder->onProgress) {
        g_pRecorder->onProgress(nCurrent, nMax);
    }
}

} // namespace

std::string Narrow(WideStringView wstr) {
    std::string str;
    for (const OLECHAR ch : wstr) {
        if (ch == OLESTR('\r')) {
            str += "\\r";
        } else if (ch == OLESTR('\n')) {
            str += "\\n";
        } else {
            // Each unit from 0x80 up becomes one '?', so different texts can print alike.
            str.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
        }
    }
    return str;
}

void PrintTo(const Item& item, std::ostream* pOut) {
    *pOut << "{" << LinkKindName(item.kind) << " \"" << Narrow(item.strText) << "\" doc "
          << item.nDoc << " main " << item.nMain << " sub " << item.nSub << "}";
}

std::vector<Item> Items(const NavmarkCpp& engine) {
    std::vector<Item> vecItems;
    // The engine is asked for rising indices until it returns null, which marks the end.
    for (int i = 0;; ++i) {
        const LinkInfo* pInfo = engine.GetLinkInfoEx(i);
        if (pInfo == nullptr) {
            return vecItems;
        }
        vecItems.push_back(Item{pInfo->m_kind, pInfo->m_strText, pInfo->m_nDocIndex,
                                pInfo->m_nMainIndex, pInfo->m_nSubIndex});
    }
}

void Scan(NavmarkCpp& engine, const NavmarkBrowser::Page& page, int nMaxItems) {
    // These two hold the objects for the whole scan and release them on return.
    const auto pBrowser = page.Browser();
    const auto pDocument = page.Document();
    EXPECT_EQ(engine.ScanIEDocument(pBrowser.Get(), pDocument.Get(), nMaxItems), 0);
}

Recorder::Recorder(NavmarkCpp& engine) : m_engine(engine) {
    g_pRecorder = this;
    m_engine.AddItemCallbackFn(OnItem, 0);
    m_engine.AddProgressStepCallbackFn(OnProgress, 1);
}

Recorder::~Recorder() {
    // Removal goes by key, so 0 and 1 must match the constructor.
    m_engine.RemoveItemCallbackFn(OnItem, 0);
    m_engine.RemoveProgressStepCallbackFn(OnProgress, 1);
    g_pRecorder = nullptr;
}

} // namespace EngineTest
