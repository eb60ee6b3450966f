#include "programs/shell/chromium_backend.h"

#include "browser/chromium/chromium_error.h"
#include "browser/chromium/file_address.h"
#include "browser/common/progress_steps.h"
#include "facade/link_kind_name.h"
#include "programs/common/browser_site.h"
#include "programs/common/marks_file.h"
#include "programs/shell/shell_error.h"

#include <nlohmann/json.hpp>

namespace NavmarkShell {

namespace {

// Finds the element an item stands for and acts on it. Its arguments: the frames that lead from
// the world's document to the item's, the item's kind, main and sub index, the action, the
// text and the option number (-1: by text). Answers {done: text} or {refused, code, message}.
constexpr const char* kAct = R"js(function (path, kind, main, sub, action, text, option) {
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
  if (kind === 'Link' || kind === 'Ref') el = doc.links[main] ?? null;
  else if (kind === 'Embed') el = doc.embeds[main] ?? null;
  else if (kind === 'Applet') el = doc.querySelectorAll('applet, object')[main] ?? null;
  else { const form = doc.forms[main]; el = form ? form.getElementsByTagName('*')[sub] ?? null : null; }
  const known = ['text', 'password', 'checkbox', 'radio', 'submit', 'reset', 'file', 'hidden',
    'image', 'button'];
  const type = el && el.tagName === 'INPUT' ? String(el.type).toLowerCase() : '';
  const fits = el && ({
    Link: () => 'href' in el, Ref: () => 'href' in el,
    TextBox: () => el.tagName === 'INPUT' && (type === 'text' || !known.includes(type)),
    CheckBox: () => type === 'checkbox', RadioButton: () => type === 'radio',
    Button: () => type === 'submit' || type === 'reset' || type === 'button',
    Image: () => type === 'image', ComboBox: () => el.tagName === 'SELECT',
  }[kind] ?? (() => false))();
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
      if (el.checked !== want) el.click();
      return { done: el.checked ? 'checked' : 'unchecked' };
    }
    case 'select': {
      const options = Array.from(el.options);
      const i = option >= 0 ? option : options.findIndex((o) => o.text === text);
      if (i < 0 || i >= options.length) {
        return refuse('no_option', 'the list has no option "' + text + '"; its options: ' +
          options.map((o, n) => n + ' "' + o.text + '"').join(', '));
      }
      el.selectedIndex = i;
      changed();
      return { done: 'chose option ' + i + ' "' + options[i].text + '"' };
    }
    case 'type': el.focus(); el.value = text; changed(); return { done: 'typed into the field' };
  }
  return refuse('bad_request', 'no such action');
})js";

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
    return "type";
}

// How long an action waits for a navigation to start: a link to another document or a submit
// button starts one at once, though a busy machine may take a while; anything else starts one
// only through the page's own scripts.
constexpr std::chrono::milliseconds kNavigationStart{3000};
constexpr std::chrono::milliseconds kScriptNavigationStart{100};
// Long enough to read the events that have arrived.
constexpr std::chrono::milliseconds kCatchUp{20};

} // namespace

ChromiumBackend::ChromiumBackend(const NavmarkChromium::ChromiumOptions& options,
                                 std::filesystem::path pathRoot)
    : m_browser(options), m_pathRoot(std::move(pathRoot)) {}

void ChromiumBackend::Open(const std::string& strAddress) {
    m_bOpen = false;
    m_browser.Open(strAddress, m_pathRoot);
    m_bOpen = true;
}

PageScan ChromiumBackend::Scan(const NavmarkCli::ProgressObserver& fnProgress) {
    // A navigation the page began by itself since the last action is seen to its end first.
    m_browser.Settle(kCatchUp);
    PageScan scan;
    {
        const auto pBrowser = m_browser.Browser();
        const auto pDocument = m_browser.Document();
        const int nMaxItems = NavmarkBrowser::CountProgressSteps(pDocument.Get());
        scan.result.report =
            NavmarkCli::ScanObjects(pBrowser.Get(), pDocument.Get(), nMaxItems, fnProgress);
    }
    if (!m_browser.IsConnected()) {
        throw NavmarkChromium::ChromiumError(m_browser.WhyDisconnected());
    }
    NavmarkCli::AddBrowserRecords(m_browser, scan.result);
    return scan;
}

NavmarkCli::MarksReport ChromiumBackend::Marks(const std::vector<NavmarkCli::ScannedItem>& vecItems,
                                               const std::filesystem::path& pathPng) {
    return NavmarkCli::WriteMarks(m_browser, vecItems, pathPng);
}

std::string ChromiumBackend::Act(const NavmarkCli::ScannedItem& item, const Action& action) {
    const auto& vecDocuments = m_browser.Documents();
    if (item.nDocIndex < 0 || static_cast<std::size_t>(item.nDocIndex) >= vecDocuments.size() ||
        vecDocuments[static_cast<std::size_t>(item.nDocIndex)].nWorld == 0) {
        throw ShellError("stale", "the document of item " + std::to_string(item.nIndex) +
                                      " is no longer in the page; nothing was done");
    }
    const auto& record = vecDocuments[static_cast<std::size_t>(item.nDocIndex)];
    const auto call = [&](std::string_view strAction) {
        const nlohmann::json arguments = {record.vecFramePath,
                                          std::string(NavmarkIEHelper::LinkKindName(item.kind)),
                                          item.nMainIndex,
                                          item.nSubIndex,
                                          std::string(strAction),
                                          action.strText,
                                          action.optOption.value_or(-1)};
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
    const std::string strDone = result.value("done", std::string());
    m_browser.Settle(result.value("navigates", false) ? kNavigationStart : kScriptNavigationStart);
    return strDone;
}

void ChromiumBackend::Back() {
    m_browser.CallFunction(m_browser.TopWorld(), "function () { history.back(); }",
                           nlohmann::json::array());
    if (!m_browser.Settle(kNavigationStart)) {
        throw ShellError("no_history", "no page was shown before this one");
    }
}

void ChromiumBackend::Reload() {
    m_browser.CallFunction(m_browser.TopWorld(), "function () { location.reload(); }",
                           nlohmann::json::array());
    m_browser.Settle(kNavigationStart);
}

} // namespace NavmarkShell
