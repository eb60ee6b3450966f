#include "programs/shell/embedded_backend.h"

#include "browser/chromium/file_address.h"
#include "browser/text/utf_text.h"
#include "programs/shell/shell_error.h"

namespace NavmarkShell {

namespace {

using NavmarkBrowser::ElementKind;
using NavmarkBrowser::ElementNode;
using NavmarkCli::ScannedItem;
using NavmarkIEHelper::LinkKind;

constexpr const char* kNeedsLivePage = "needs_live_page";

std::string TypeOf(const ElementNode& element) {
    return element.optType ? NavmarkText::Utf8FromWide(*element.optType) : std::string();
}

// Whether the element is one the scan gives an item of that kind.
bool HasKind(const ElementNode& element, LinkKind kind) {
    const std::string strType = TypeOf(element);
    switch (kind) {
    case LinkKind::Link:
    case LinkKind::Ref:
        return element.kind == ElementKind::Anchor;
    case LinkKind::TextBox:
        return element.kind == ElementKind::Input && strType == "text";
    case LinkKind::CheckBox:
        return element.kind == ElementKind::Input && strType == "checkbox";
    case LinkKind::RadioButton:
        return element.kind == ElementKind::Input && strType == "radio";
    case LinkKind::Button:
        return element.kind == ElementKind::Input &&
               (strType == "submit" || strType == "reset" || strType == "button");
    case LinkKind::Image:
        return element.kind == ElementKind::Input && strType == "image";
    case LinkKind::ComboBox:
        return element.kind == ElementKind::Select;
    default:
        return false;
    }
}

template <typename Vector>
auto* At(Vector& vec, int nIndex) {
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < vec.size()
               ? vec[static_cast<std::size_t>(nIndex)].get()
               : nullptr;
}

// The element the item stands for, through the collection the scan read it from.
ElementNode& Locate(const NavmarkBrowser::LoadedSite& site, const ScannedItem& item) {
    const auto pGone = [&item] {
        return ShellError("stale", "item " + std::to_string(item.nIndex) +
                                       " is no longer in the page; nothing was done");
    };
    if (item.nDocIndex < 0 ||
        static_cast<std::size_t>(item.nDocIndex) >= site.vecDocuments.size()) {
        throw pGone();
    }
    const auto& pDocument = site.vecDocuments[static_cast<std::size_t>(item.nDocIndex)].pDocument;
    if (!pDocument) {
        throw pGone();
    }
    ElementNode* pElement = nullptr;
    switch (item.kind) {
    case LinkKind::Link:
    case LinkKind::Ref:
        pElement = At(pDocument->links.vecItems, item.nMainIndex);
        break;
    case LinkKind::Embed:
        pElement = At(pDocument->embeds.vecItems, item.nMainIndex);
        break;
    case LinkKind::Applet:
        pElement = At(pDocument->applets.vecItems, item.nMainIndex);
        break;
    default:
        if (ElementNode* pForm = At(pDocument->forms.vecItems, item.nMainIndex)) {
            pElement = At(pForm->all.vecItems, item.nSubIndex);
        }
        break;
    }
    if (pElement == nullptr || !HasKind(*pElement, item.kind)) {
        throw pGone();
    }
    return *pElement;
}

std::string Choose(ElementNode& select, const Action& action) {
    auto& vecOptions = select.options.vecItems;
    std::size_t nChosen = vecOptions.size();
    if (action.optOption) {
        nChosen = static_cast<std::size_t>(*action.optOption);
    } else {
        for (std::size_t i = 0; i < vecOptions.size(); ++i) {
            if (vecOptions[i]->optText &&
                NavmarkText::Utf8FromWide(*vecOptions[i]->optText) == action.strText) {
                nChosen = i;
                break;
            }
        }
    }
    if (nChosen >= vecOptions.size()) {
        std::string strOptions;
        for (std::size_t i = 0; i < vecOptions.size(); ++i) {
            strOptions += (i == 0 ? "" : ", ") + std::to_string(i) + " \"" +
                          NavmarkText::Utf8FromWide(vecOptions[i]->optText.value_or(WideString())) +
                          "\"";
        }
        throw ShellError("no_option", "the list has no option \"" + action.strText +
                                          "\"; its options: " + strOptions);
    }
    for (std::size_t i = 0; i < vecOptions.size(); ++i) {
        vecOptions[i]->bSelected = i == nChosen;
    }
    return "chose option " + std::to_string(nChosen) + " \"" +
           NavmarkText::Utf8FromWide(vecOptions[nChosen]->optText.value_or(WideString())) + "\"";
}

} // namespace

EmbeddedBackend::EmbeddedBackend(std::filesystem::path pathRoot, NavmarkBrowser::LoadLimits limits,
                                 std::function<void(const std::string&)> fnWarning)
    : m_pathRoot(std::move(pathRoot)), m_limits(limits), m_fnWarning(std::move(fnWarning)) {}

void EmbeddedBackend::Load(const std::filesystem::path& pathPage) {
    NavmarkBrowser::LoadOptions options;
    options.pathRoot = m_pathRoot;
    options.limits = m_limits;
    options.fnWarning = m_fnWarning;
    auto pSite =
        std::make_shared<NavmarkBrowser::LoadedSite>(NavmarkBrowser::LoadSite(pathPage, options));
    // The first page decides the root folder for the whole session.
    if (m_pathRoot.empty()) {
        m_pathRoot = pSite->pathRoot;
    }
    m_pSite = std::move(pSite);
}

void EmbeddedBackend::Open(const std::string& strAddress) {
    std::filesystem::path pathPage(strAddress);
    if (strAddress.find("://") != std::string::npos || strAddress.rfind("file:", 0) == 0) {
        const auto optPath = NavmarkChromium::FilePathOf(strAddress);
        if (!optPath) {
            throw ShellError(kNeedsLivePage, "the embedded loader opens files only; " + strAddress +
                                                 " needs --browser chromium");
        }
        pathPage = *optPath;
    }
    // Once the root folder is known, a page outside it is refused as a frame's would be.
    if (!m_pathRoot.empty() && !NavmarkChromium::IsInsideFolder(pathPage, m_pathRoot)) {
        throw ShellError("outside_root", "cannot open " + strAddress +
                                             ": it lies outside the root folder " +
                                             m_pathRoot.string());
    }
    Visit(pathPage);
}

void EmbeddedBackend::Visit(const std::filesystem::path& pathPage) {
    Load(pathPage);
    if (!m_vecHistory.empty()) {
        m_vecHistory.resize(m_nCurrent + 1);
    }
    m_vecHistory.push_back(pathPage);
    m_nCurrent = m_vecHistory.size() - 1;
}

PageScan EmbeddedBackend::Scan(const NavmarkCli::ProgressObserver& fnProgress) {
    if (!m_pSite) {
        throw ShellError("no_page", "no page is open");
    }
    m_pSite->page.ClearRecords();
    PageScan scan;
    scan.result = NavmarkCli::ResultOf(*m_pSite);
    scan.result.report = NavmarkCli::ScanPage(*m_pSite, m_pSite->ProgressSteps(), fnProgress);
    return scan;
}

std::string EmbeddedBackend::Follow(const ElementNode& link, int nDocument) {
    if (!link.optHref) {
        throw ShellError("no_address", "the link has no address");
    }
    const std::string strHref = NavmarkText::Utf8FromWide(*link.optHref);
    const auto optPath = NavmarkChromium::FilePathOf(strHref);
    if (!optPath) {
        throw ShellError(kNeedsLivePage, "the link leads to " + strHref +
                                             ": the embedded loader follows links to files of "
                                             "the root folder only (use --browser chromium)");
    }
    const auto& document = m_pSite->vecDocuments[static_cast<std::size_t>(nDocument)];
    std::error_code error;
    if (!document.pathFile.empty() &&
        std::filesystem::equivalent(*optPath, document.pathFile, error)) {
        return "the link leads into its own document (" + strHref + "): nothing to load";
    }
    if (!NavmarkChromium::IsInsideFolder(*optPath, m_pathRoot)) {
        throw ShellError("outside_root", "the link leads to " + strHref +
                                             ", outside the root folder " + m_pathRoot.string());
    }
    Visit(*optPath);
    return "followed the link to " + strHref;
}

std::string EmbeddedBackend::Act(const ScannedItem& item, const Action& action) {
    if (!m_pSite) {
        throw ShellError("no_page", "no page is open");
    }
    ElementNode& element = Locate(*m_pSite, item);
    switch (action.kind) {
    case ActionKind::Follow:
        return Follow(element, item.nDocIndex);
    case ActionKind::Press:
        throw ShellError(kNeedsLivePage,
                         "pressing a button submits its form or runs the page's scripts: that "
                         "needs a live page (--browser chromium)");
    case ActionKind::Check:
    case ActionKind::Uncheck:
    case ActionKind::Choose:
        // The in-memory page holds no check state, and the scan reads none: nothing changes.
        return std::string(action.kind == ActionKind::Uncheck ? "unchecked" : "checked") +
               " item " + std::to_string(item.nIndex) +
               " (the embedded loader's page keeps no check state; the list stays as it is)";
    case ActionKind::Select:
        return Choose(element, action);
    case ActionKind::Type:
        element.optValue = NavmarkText::WideFromUtf8(action.strText);
        return "typed into item " + std::to_string(item.nIndex);
    }
    return {};
}

NavmarkCli::MarksReport EmbeddedBackend::Marks(const std::vector<NavmarkCli::ScannedItem>&,
                                               const std::filesystem::path&) {
    throw ShellError("needs_live_page",
                     "the embedded browser lays nothing out: marks need --browser chromium");
}

void EmbeddedBackend::Back() {
    if (m_vecHistory.empty() || m_nCurrent == 0) {
        throw ShellError("no_history", "no page was shown before this one");
    }
    Load(m_vecHistory[m_nCurrent - 1]);
    --m_nCurrent;
}

void EmbeddedBackend::Forward() {
    if (m_nCurrent + 1 >= m_vecHistory.size()) {
        throw ShellError("no_history", "no page was shown after this one");
    }
    Load(m_vecHistory[m_nCurrent + 1]);
    ++m_nCurrent;
}

void EmbeddedBackend::Reload() {
    if (m_vecHistory.empty()) {
        throw ShellError("no_page", "no page is open");
    }
    Load(m_vecHistory[m_nCurrent]);
}

std::vector<HistoryEntry> EmbeddedBackend::History() {
    std::vector<HistoryEntry> vecEntries;
    for (std::size_t i = 0; i < m_vecHistory.size(); ++i) {
        vecEntries.push_back(
            {NavmarkChromium::FileAddressOf(m_vecHistory[i]), "", i == m_nCurrent});
    }
    return vecEntries;
}

} // namespace NavmarkShell
