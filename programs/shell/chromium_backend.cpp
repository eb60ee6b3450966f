#include "programs/shell/chromium_backend.h"

#include "browser/chromium/chromium_error.h"
#include "browser/chromium/file_address.h"
#include "browser/common/progress_steps.h"
#include "programs/common/browser_site.h"
#include "programs/common/item_reader.h"
#include "programs/common/marks_file.h"
#include "programs/shell/shell_error.h"

#include <nlohmann/json.hpp>

namespace NavmarkShell {

namespace {

// Finds the element an item stands for and acts on it. Its arguments: the frames that lead from
// the world's document to the item's, the item's kind (its number: Link 0, Ref 1, Applet 2,
// ComboBox 9, Embed 10, the other form fields as item_rules.h numbers them), main and sub
// index, the action, the text, the option number (-1: by text), the item rules (item_rules.h)
// and the item set. Answers {done: text} or {refused, code, message}.
constexpr const char* kAct =
    R"js(function (path, kind, main, sub, action, text, option, rules, set) {
  const refuse = (code, message) => ({ refused: true, code, message });
  let doc = document;
  for (const i of path) {
    const frame = doc.querySelectorAll('frame, iframe')[i];
    let inner = null;
    try { inner = frame ? frame.contentDocument : null; } catch (e) { inner = null; }
    if (!inner) return refuse('stale', 'the frame of the item no longer shows its document');
    doc = inner;
  }
  let el = null;
  if (kind === 0 || kind === 1) el = doc.links[main] ?? null;
  else if (kind === 10) el = doc.embeds[main] ?? null;
  else if (kind === 2) el = doc.querySelectorAll('applet, object')[main] ?? null;
  else { const form = doc.forms[main]; el = form ? form.getElementsByTagName('*')[sub] ?? null : null; }
  const type = el && el.namespaceURI === 'http://www.w3.org/1999/xhtml' && 'type' in el
    ? String(el.type).toLowerCase() : '';
  // The item set's rule, as the scan applied it.
  const fieldKind = () => {
    const tag = el.tagName;
    if (set === 'classic') {
      if (tag === 'INPUT') return rules.classic[rules.classicTypes.includes(type) ? type : 'text'] ?? -1;
      return tag === 'SELECT' ? 9 : -1;
    }
    if (tag === 'INPUT') return (rules.inputs[type] ?? rules.inputs.text)[0];
    return rules.controls[tag]?.[0] ?? -1;
  };
  const fits = el && (kind === 0 || kind === 1 ? 'href' in el : kind === 2 || kind === 10 ? true
    : fieldKind() === kind);
  if (!fits) return refuse('stale', 'the element of the item is no longer in the page');
  const changed = () => {
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  };
  switch (action) {
    case 'address': return { done: el.href };
    case 'follow': {
      const inPage = el.href.includes('#') && el.href.split('#')[0] === doc.URL.split('#')[0];
      el.click();
      return { done: 'followed the link to ' + el.href, navigates: !inPage };
    }
    case 'press': {
      const submits = (type === 'submit' || type === 'image') && el.form !== null;
      el.click();
      return { done: 'pressed the button', navigates: submits };
    }
    case 'check': case 'uncheck': case 'choose': {
      const want = action !== 'uncheck';
      if (el.checked === want) return { done: 'already ' + (want ? 'checked' : 'unchecked') };
      el.click();
      return { done: el.checked ? 'checked' : 'unchecked' };
    }
    case 'select': {
      const options = Array.from(el.options);
      const i = option >= 0 ? option : options.findIndex((o) => o.text === text);
      if (i < 0 || i >= options.length) {
        return refuse('no_option', 'the list has no option "' + text + '"; its options: ' +
          options.map((o, n) => n + ' "' + o.text + '"').join(', '));
      }
      // A list of several choices takes the option in or out; any other holds it alone.
      let chose = true;
      if (el.multiple) { chose = !options[i].selected; options[i].selected = chose; }
      else el.selectedIndex = i;
      changed();
      return { done: (chose ? 'chose option ' : 'unchose option ') + i + ' "' + options[i].text + '"' };
    }
    // The value is written through the browser's writes before; the page hears of it here.
    case 'typed': el.focus(); changed(); return { done: 'typed into the field' };
  }
  return refuse('bad_request', 'no such action');
})js";

// The item rules for kAct, from the one table.
nlohmann::json RulesJson() {
    nlohmann::json classicTypes = nlohmann::json::array();
    for (const std::string_view strType : NavmarkItems::kClassicInputTypes) {
        classicTypes.push_back(std::string(strType));
    }
    nlohmann::json classic = nlohmann::json::object();
    for (const auto& rule : NavmarkItems::kClassicInputRules) {
        classic[std::string(rule.strType)] = static_cast<int>(rule.kind);
    }
    nlohmann::json inputs = nlohmann::json::object();
    for (const auto& rule : NavmarkItems::kInputRules) {
        inputs[std::string(rule.strType)] = {static_cast<int>(rule.kind), rule.bTypable};
    }
    nlohmann::json controls = nlohmann::json::object();
    for (const auto& rule : NavmarkItems::kControlRules) {
        controls[std::string(rule.strTag)] = {static_cast<int>(rule.kind), rule.bTypable};
    }
    return {{"classicTypes", classicTypes},
            {"classic", classic},
            {"inputs", inputs},
            {"controls", controls}};
}

std::string_view ActionName(ActionKind kind) {
    switch (kind) {
    case ActionKind::Follow:
        return "follow";
    case ActionKind::Press:
        return "press";
    case ActionKind::Check:
        return "check";
    case ActionKind::Uncheck:
        return "uncheck";
    case ActionKind::Choose:
        return "choose";
    case ActionKind::Select:
        return "select";
    case ActionKind::Type:
        break;
    }
    return "typed";
}

// How long an action waits for a navigation to start: a link to another document or a submit
// button starts one at once, though a busy machine may take a while; anything else starts one
// only through the page's own scripts.
constexpr std::chrono::milliseconds kNavigationStart{3000};
constexpr std::chrono::milliseconds kScriptNavigationStart{100};
// Long enough to read the events that have arrived.
constexpr std::chrono::milliseconds kCatchUp{20};
// A step in the history starts its load at once (the back-forward cache is off, so that every
// step loads); a step within one document starts none, and this is all it waits.
constexpr std::chrono::milliseconds kHistoryStart{500};

// The status of the response that each document came with (0 where none is known: a file, a
// document from the cache, an error page), and its time origin, which tells one navigation
// of the same address from the next. Its argument: the frame paths from the world's own
// document to each document.
constexpr const char* kDocumentStatus = R"js(function (paths) {
  return paths.map((path) => {
    let doc = document;
    for (const i of path) {
      const frame = doc.querySelectorAll('frame, iframe')[i];
      let inner = null;
      try { inner = frame ? frame.contentDocument : null; } catch (e) { inner = null; }
      if (!inner) return [0, 0];
      doc = inner;
    }
    try {
      const view = doc.defaultView;
      const entry = view.performance.getEntriesByType('navigation')[0];
      return [entry && entry.responseStatus ? entry.responseStatus : 0, view.performance.timeOrigin];
    } catch (e) {
      return [0, 0];
    }
  });
})js";

// The first history entry of the tab is the blank page it was made with: never a page shown.
std::size_t FirstShownEntry(const nlohmann::json& entries) {
    return !entries.empty() && entries.front().value("url", std::string()) == "about:blank" ? 1 : 0;
}

} // namespace

namespace {

// The session's browser keeps no page in its back-forward cache: every step in the history
// loads its document again, so that the step's end is seen as its load's end. And a page's
// next document within its site is shown in the same frame host: a dialog that the old
// document opens while the next one loads is then still the tab's to dismiss (with a new host
// for each document, the dialog could no longer be answered and the load waited for it).
NavmarkChromium::ChromiumOptions SessionOptions(NavmarkChromium::ChromiumOptions options) {
    options.vecExtraArguments.emplace_back("--disable-features=BackForwardCache,RenderDocument");
    return options;
}

} // namespace

ChromiumBackend::ChromiumBackend(const NavmarkChromium::ChromiumOptions& options,
                                 std::filesystem::path pathRoot)
    : m_browser(SessionOptions(options)), m_pathRoot(std::move(pathRoot)) {}

void ChromiumBackend::Open(const std::string& strAddress) {
    // The root folder is --root, or else the first page's folder: once it is known, a file
    // outside it is refused, as in the embedded loader; after a first page that is a web
    // address (no folder), so is every file.
    std::optional<std::filesystem::path> optFile = NavmarkChromium::FilePathOf(strAddress);
    if (!optFile && strAddress.find("://") == std::string::npos &&
        strAddress.rfind("file:", 0) != 0) {
        optFile = std::filesystem::path(strAddress);
    }
    if (optFile && m_pathRoot.empty() && m_bRootFixed) {
        throw ShellError("outside_root", "cannot open " + strAddress +
                                             ": the session's first page is a web address, so "
                                             "no folder is its root (--root names one)");
    }
    if (optFile && !m_pathRoot.empty() && !NavmarkChromium::IsInsideFolder(*optFile, m_pathRoot)) {
        throw ShellError("outside_root", "cannot open " + strAddress +
                                             ": it lies outside the root folder " +
                                             m_pathRoot.string());
    }
    m_bOpen = false;
    m_browser.Open(strAddress, m_pathRoot);
    m_bOpen = true;
    if (m_pathRoot.empty() && m_browser.Root()) {
        m_pathRoot = *m_browser.Root();
    }
    m_bRootFixed = true;
}

PageScan ChromiumBackend::Scan(const NavmarkCli::ProgressObserver& fnProgress) {
    // A navigation the page began by itself since the last action is seen to its end first.
    m_browser.Settle(kCatchUp);
    PageScan scan;
    {
        const auto pBrowser = m_browser.Browser();
        const auto pDocument = m_browser.Document();
        const int nMaxItems = NavmarkBrowser::CountProgressSteps(pDocument.Get());
        scan.result.report = NavmarkCli::ScanItems(pBrowser.Get(), pDocument.Get(), nMaxItems,
                                                   m_itemSet, fnProgress);
    }
    if (!m_browser.IsConnected()) {
        throw NavmarkChromium::ChromiumError(m_browser.WhyDisconnected());
    }
    NavmarkCli::AddBrowserRecords(m_browser, scan.result);
    // The documents as this scan read them: the actions find their worlds here.
    m_vecRecords = m_browser.Documents();
    CheckStatus();
    return scan;
}

void ChromiumBackend::CheckStatus() {
    // One call for each world the documents were read in.
    const auto& vecDocuments = m_browser.Documents();
    std::set<int> setWorlds;
    for (const auto& record : vecDocuments) {
        if (record.nWorld != 0) {
            setWorlds.insert(record.nWorld);
        }
    }
    std::set<std::pair<std::string, double>> setNow;
    for (const int nWorld : setWorlds) {
        nlohmann::json paths = nlohmann::json::array();
        std::vector<const NavmarkChromium::DocumentRecord*> vecRecords;
        for (const auto& record : vecDocuments) {
            if (record.nWorld == nWorld) {
                paths.push_back(record.vecFramePath);
                vecRecords.push_back(&record);
            }
        }
        nlohmann::json statuses;
        try {
            statuses =
                m_browser.CallFunction(nWorld, kDocumentStatus, nlohmann::json::array({paths}));
        } catch (const NavmarkChromium::ChromiumError&) {
            // A document that went since the scan (its world with it) tells nothing; a browser
            // that ended is told by the caller.
            if (!m_browser.IsConnected()) {
                throw;
            }
            continue;
        }
        if (!statuses.is_array() || statuses.size() != vecRecords.size()) {
            continue;
        }
        for (std::size_t i = 0; i < vecRecords.size(); ++i) {
            const nlohmann::json& status = statuses[i];
            if (!status.is_array() || status.size() != 2 || !status[0].is_number_integer() ||
                !status[1].is_number()) {
                continue;
            }
            const int nStatus = status[0].get<int>();
            if (nStatus < 400) {
                continue;
            }
            const std::pair<std::string, double> navigation{vecRecords[i]->strAddress,
                                                            status[1].get<double>()};
            setNow.insert(navigation);
            if (!m_setToldStatus.contains(navigation)) {
                m_vecWarnings.push_back(vecRecords[i]->strAddress + " came with HTTP status " +
                                        std::to_string(nStatus) + ": the browser shows the " +
                                        "page the server sent with it");
            }
        }
    }
    m_setToldStatus = std::move(setNow);
}

std::vector<std::string> ChromiumBackend::TakeWarnings() {
    std::vector<std::string> vecWarnings = std::exchange(m_vecWarnings, {});
    if (m_browser.IsConnected()) {
        for (std::string& strDialog : m_browser.TakeDialogs()) {
            vecWarnings.push_back("the page opened a dialog, dismissed: " + strDialog);
        }
    }
    return vecWarnings;
}

NavmarkCli::MarksReport ChromiumBackend::Marks(const std::vector<NavmarkCli::ScannedItem>& vecItems,
                                               const std::filesystem::path& pathPng) {
    return NavmarkCli::WriteMarks(m_browser, vecItems, pathPng);
}

std::string ChromiumBackend::Act(const NavmarkCli::ScannedItem& item, const Action& action) {
    if (item.nDocIndex < 0 || static_cast<std::size_t>(item.nDocIndex) >= m_vecRecords.size() ||
        m_vecRecords[static_cast<std::size_t>(item.nDocIndex)].nWorld == 0) {
        throw ShellError("stale", "the document of item " + std::to_string(item.nIndex) +
                                      " is no longer in the page; nothing was done");
    }
    const NavmarkChromium::DocumentRecord record =
        m_vecRecords[static_cast<std::size_t>(item.nDocIndex)];
    const auto gone = [&item] {
        return ShellError("stale", "item " + std::to_string(item.nIndex) +
                                       " is no longer in the page; nothing was done");
    };
    // The element, through the collections and the rule the scan used; a typed value goes into
    // it through the browser's writes, as the scan's labels do.
    {
        const auto pDocument = m_browser.Document();
        const auto pElement = NavmarkCli::ElementOf(pDocument.Get(), item, m_itemSet);
        if (!pElement) {
            throw gone();
        }
        if (action.kind == ActionKind::Type) {
            if (!NavmarkCli::StateOf(pElement.Get(), item.kind).bTypable) {
                throw ShellError("wrong_kind", "item " + std::to_string(item.nIndex) +
                                                   " is a file input: it takes a file that the "
                                                   "user chooses, not typed text");
            }
            if (!NavmarkCli::WriteValue(pElement.Get(), action.strText)) {
                throw gone();
            }
        }
    }
    const auto call = [&](std::string_view strAction) {
        const nlohmann::json arguments = {record.vecFramePath,
                                          static_cast<int>(item.kind),
                                          item.nMainIndex,
                                          item.nSubIndex,
                                          std::string(strAction),
                                          action.strText,
                                          action.optOption.value_or(-1),
                                          RulesJson(),
                                          m_itemSet == NavmarkItems::ItemSet::All ? "all"
                                                                                  : "classic"};
        const nlohmann::json result = m_browser.CallFunction(record.nWorld, kAct, arguments);
        if (!result.is_object()) {
            throw NavmarkChromium::ChromiumError("the page gave no answer to the action");
        }
        if (result.value("refused", false)) {
            throw ShellError(result.value("code", std::string("failed")),
                             result.value("message", std::string("the action was refused")));
        }
        return result;
    };
    // A file page's links stay within its root folder, as its frames do.
    if (action.kind == ActionKind::Follow && m_browser.Root()) {
        const std::string strHref = call("address").value("done", std::string());
        const auto optPath = NavmarkChromium::FilePathOf(strHref);
        if (optPath && !NavmarkChromium::IsInsideFolder(*optPath, *m_browser.Root())) {
            throw ShellError("outside_root", "the link leads to " + strHref +
                                                 ", outside the root folder " +
                                                 m_browser.Root()->string());
        }
    }
    const nlohmann::json result = call(ActionName(action.kind));
    std::string strDone = result.value("done", std::string());
    if (strDone.starts_with("already ")) {
        strDone = "item " + std::to_string(item.nIndex) + " is " + strDone;
    } else if (strDone == "checked" || strDone == "unchecked") {
        strDone += " item " + std::to_string(item.nIndex);
    }
    m_browser.Settle(result.value("navigates", false) ? kNavigationStart : kScriptNavigationStart);
    return strDone;
}

void ChromiumBackend::ClearLabels(const std::vector<NavmarkCli::WrittenLabel>& vecLabels) {
    if (vecLabels.empty()) {
        return;
    }
    // Written through the browser's writes; they reach the page before the action's call.
    const auto pDocument = m_browser.Document();
    for (const NavmarkCli::WrittenLabel& label : vecLabels) {
        const auto pField = NavmarkCli::FormElementAt(pDocument.Get(), label.nDocIndex,
                                                      label.nFormIndex, label.nElementIndex);
        if (pField &&
            NavmarkCli::StateOf(pField.Get(), NavmarkIEHelper::LinkKind::TextBox).optValue ==
                std::optional<std::string>(label.strLabel)) {
            NavmarkCli::WriteValue(pField.Get(), "");
        }
    }
}

void ChromiumBackend::GoInHistory(int nStep) {
    const nlohmann::json history =
        m_browser.Command("Page.getNavigationHistory", nlohmann::json::object());
    const nlohmann::json entries = history.value("entries", nlohmann::json::array());
    const auto nCurrent = history.value("currentIndex", std::int64_t{-1});
    const std::int64_t nTarget = nCurrent + nStep;
    if (nCurrent < 0 || nTarget < static_cast<std::int64_t>(FirstShownEntry(entries)) ||
        nTarget >= static_cast<std::int64_t>(entries.size())) {
        throw ShellError("no_history", nStep < 0 ? "no page was shown before this one"
                                                 : "no page was shown after this one");
    }
    m_browser.Command("Page.navigateToHistoryEntry",
                      {{"entryId", entries[static_cast<std::size_t>(nTarget)].at("id")}});
    m_browser.Settle(kHistoryStart);
}

void ChromiumBackend::Back() {
    GoInHistory(-1);
}

void ChromiumBackend::Forward() {
    GoInHistory(1);
}

std::vector<HistoryEntry> ChromiumBackend::History() {
    const nlohmann::json history =
        m_browser.Command("Page.getNavigationHistory", nlohmann::json::object());
    const nlohmann::json entries = history.value("entries", nlohmann::json::array());
    const auto nCurrent = history.value("currentIndex", std::int64_t{-1});
    std::vector<HistoryEntry> vecEntries;
    for (std::size_t i = FirstShownEntry(entries); i < entries.size(); ++i) {
        vecEntries.push_back({entries[i].value("url", std::string()),
                              entries[i].value("title", std::string()),
                              static_cast<std::int64_t>(i) == nCurrent});
    }
    return vecEntries;
}

void ChromiumBackend::Reload() {
    m_browser.CallFunction(m_browser.TopWorld(), "function () { location.reload(); }",
                           nlohmann::json::array());
    m_browser.Settle(kNavigationStart);
}

} // namespace NavmarkShell
