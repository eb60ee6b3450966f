/*
 * Keeps a page loaded from files in memory and lets the session scan it, act on it and move
 * through its history without a browser. Open, Back, Forward and Reload all end in Load, which
 * replaces the site that m_pSite holds. Act finds an item's element again by the indexes the scan
 * recorded, then edits that element's node in place, so the next Scan reads the change; following
 * a link loads a new site instead. A page must be open before Scan or Act. What needs a live page,
 * such as pressing a button or drawing marks, is refused with a ShellError.
 */
#include "programs/shell/embedded_backend.h"

#include "browser/chromium/file_address.h"
#include "browser/text/utf_text.h"
#include "com/item_rules.h"
#include "programs/common/page_address.h"
#include "programs/shell/shell_error.h"

namespace NavmarkShell {

namespace {

using NavmarkBrowser::ElementKind;
using NavmarkBrowser::ElementNode;
using NavmarkCli::ScannedItem;
using NavmarkIEHelper::LinkKind;

// The error code for requests the in-memory page cannot meet: an address or link that is no file,
// and a button press.
constexpr const char* kNeedsLivePage = "needs_live_page";

std::optional<WideString> View(const NavmarkBrowser::ModelText& optText) {
    return optText;
}

// The item set's rule for a form element of the in-memory page.
NavmarkItems::ControlClass ClassOf(const ElementNode& element, NavmarkItems::ItemSet itemSet) {
    // In the classic set only input and select elements count. An input without a type is looked
    // up with an empty text, and every other element gets FieldKind::None.
    if (itemSet == NavmarkItems::ItemSet::Classic) {
        if (element.kind == ElementKind::Input) {
            // The view refers to a temporary string, which lives until the whole return expression
            // is evaluated, so it stays valid during the lookup.
            return {NavmarkItems::ClassicInputKind(
                        WideStringView(View(element.optType).value_or(WideString()))),
                    true};
        }
        return {element.kind == ElementKind::Select ? NavmarkItems::FieldKind::ComboBox
                                                    : NavmarkItems::FieldKind::None,
                false};
    }
    if (element.kind != ElementKind::Input && element.kind != ElementKind::Select &&
        element.kind != ElementKind::TextArea && element.kind != ElementKind::Button) {
        return {};
    }
    // The control type is preferred and the type attribute is only the fallback. If neither is
    // set, the table is asked with an empty type.
    const auto optType =
        element.optControlType ? View(element.optControlType) : View(element.optType);
    return NavmarkItems::ClassOfControl(WideStringView(*element.strTagName),
                                        WideStringView(optType.value_or(WideString())));
}

// Whether the element is one the scan gives an item of that kind.
bool HasKind(const ElementNode& element, LinkKind kind, NavmarkItems::ItemSet itemSet) {
    switch (kind) {
    case LinkKind::Link:
    case LinkKind::Ref:
        return element.kind == ElementKind::Anchor;
    case LinkKind::Embed:
        return element.kind == ElementKind::Embed;
    case LinkKind::Applet:
        return element.kind == ElementKind::Object;
    default:
        // The two enums are compared by number, so a form field's kind must have the same value in
        // LinkKind and in FieldKind. Renumbering one alone would make Locate report present fields
        // as stale.
        return static_cast<int>(ClassOf(element, itemSet).kind) == static_cast<int>(kind);
    }
}

// The bounds-checked lookup for the collections: a negative or too large index gives null instead
// of reading past the vector. The pointer comes from the element's smart pointer, so a const
// vector still gives a node that can be changed; ClearLabels relies on that.
template <typename Vector>
auto* At(Vector& vec, int nIndex) {
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < vec.size()
               ? vec[static_cast<std::size_t>(nIndex)].get()
               : nullptr;
}

// The element the item stands for, through the collection the scan read it from.
ElementNode& Locate(const NavmarkBrowser::LoadedSite& site, const ScannedItem& item,
                    NavmarkItems::ItemSet itemSet) {
    const auto pGone = [&item] {
        return ShellError("stale", "item " + std::to_string(item.nIndex) +
                                       " is no longer in the page; nothing was done");
    };
    // The sign is tested before the cast, because -1 as std::size_t would become a huge number.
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
        // A form field takes two steps: nMainIndex picks the form and nSubIndex the entry in that
        // form's all collection. With 1 and 4 this is the fifth entry of the second form. If the
        // form is missing, pElement stays null and the item is reported as stale below.
        if (ElementNode* pForm = At(pDocument->forms.vecItems, item.nMainIndex)) {
            pElement = At(pForm->all.vecItems, item.nSubIndex);
        }
        break;
    }
    // An index can still be in range yet lead to an element of another sort, so the kind is
    // checked as well before anything is changed.
    if (pElement == nullptr || !HasKind(*pElement, item.kind, itemSet)) {
        throw pGone();
    }
    return *pElement;
}

// Chooses by option number if the action has one, otherwise by exact text, and changes the
// selection only after the option is known to exist. Returns the sentence for the answer, such as:
// chose option 2 "Red".
std::string Choose(ElementNode& select, const Action& action) {
    auto& vecOptions = select.options.vecItems;
    // The size of the list stands for "not found", so a failed text search and a number past the
    // end meet in the same check below.
    std::size_t nChosen = vecOptions.size();
    if (action.optOption) {
        // A negative number wraps to a very large one here and is then refused by the range check;
        // -1 becomes the largest std::size_t.
        nChosen = static_cast<std::size_t>(*action.optOption);
    } else {
        for (std::size_t i = 0; i < vecOptions.size(); ++i) {
            // Options without text are skipped, and of several with the same text the first is
            // taken.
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
    const std::string strOption =
        std::to_string(nChosen) + " \"" +
        NavmarkText::Utf8FromWide(vecOptions[nChosen]->optText.value_or(WideString())) + "\"";
    // A list of several choices takes the option in or out; any other holds it alone.
    if (select.optControlType == std::optional<WideString>(u"select-multiple")) {
        // Choosing the same option twice therefore takes it out again, and the other options keep
        // their state.
        const bool bNow = !vecOptions[nChosen]->bSelected;
        vecOptions[nChosen]->bSelected = bNow;
        return (bNow ? "chose option " : "unchose option ") + strOption;
    }
    // Every option is written, not just the chosen one, so exactly one is selected afterwards
    // whatever the state was before.
    for (std::size_t i = 0; i < vecOptions.size(); ++i) {
        vecOptions[i]->bSelected = i == nChosen;
    }
    return "chose option " + strOption;
}

// Checks or unchecks a check box or a radio button; a radio button checked unchecks the others
// of its group (its name) in its form.
std::string SetChecked(ElementNode& element, const ElementNode* pForm, const ScannedItem& item,
                       bool bChecked) {
    const std::string strItem = "item " + std::to_string(item.nIndex);
    if (element.bChecked == bChecked) {
        return strItem + " is already " + (bChecked ? "checked" : "unchecked");
    }
    element.bChecked = bChecked;
    // A radio button without a name belongs to no group, so only it changes. The same holds when
    // no form is found. Others in the form must match in both type and name, which leaves a check
    // box of the same name alone.
    if (bChecked && item.kind == LinkKind::RadioButton && pForm != nullptr && element.optName) {
        for (const auto& pOther : pForm->all.vecItems) {
            if (pOther.get() != &element && pOther->kind == ElementKind::Input &&
                pOther->optType == element.optType && pOther->optName == element.optName) {
                pOther->bChecked = false;
            }
        }
    }
    return std::string(bChecked ? "checked " : "unchecked ") + strItem;
}

} // namespace

// An empty pathRoot means that the first page loaded sets the root. The limits and the warning
// function are kept because every later Load passes them on again.
EmbeddedBackend::EmbeddedBackend(std::filesystem::path pathRoot, NavmarkBrowser::LoadLimits limits,
                                 std::function<void(const std::string&)> fnWarning)
    : m_pathRoot(std::move(pathRoot)), m_limits(limits), m_fnWarning(std::move(fnWarning)) {}

// Loads the page into a local site first and stores it last, so if LoadSite throws, the page shown
// and the root folder stay as they were. The history is left to the callers, which move it only
// after this returns.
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
    // Text that is no address is used as a file path unchanged; an address must be one of a file.
    // Both checks come before Visit, so a refused page leaves the current one and the history
    // untouched.
    if (NavmarkCli::IsAddress(strAddress)) {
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

// Shows a page as a new step in the history, dropping the steps after the current one as browsers
// do. With A, B, C and A shown (m_nCurrent 0), visiting D cuts the list to A, appends D and sets
// m_nCurrent to 1. Loading comes first, so a page that fails to load costs no history.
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
    // The records on the page outlive a scan, so they are cleared before the next one begins.
    m_pSite->page.ClearRecords();
    PageScan scan;
    scan.result = NavmarkCli::ResultOf(*m_pSite);
    // Set after ResultOf, whose assignment replaces the whole result and would overwrite a report
    // stored earlier.
    scan.result.report =
        NavmarkCli::ScanPage(*m_pSite, m_pSite->ProgressSteps(), fnProgress, true, m_itemSet);
    return scan;
}

std::string EmbeddedBackend::Follow(const ElementNode& link, int nDocument) {
    if (!link.optHref) {
        throw ShellError("no_address", "the link has no address");
    }
    // Copied out of the node, since Visit replaces the site and can free the link and its
    // document; the sentence returned at the end uses only this copy.
    const std::string strHref = NavmarkText::Utf8FromWide(*link.optHref);
    const auto optPath = NavmarkChromium::FilePathOf(strHref);
    if (!optPath) {
        throw ShellError(kNeedsLivePage, "the link leads to " + strHref +
                                             ": the embedded loader follows links to files of "
                                             "the root folder only (use --browser chromium)");
    }
    // The index needs no check here: Locate has already refused an item whose document is out of
    // range.
    const auto& document = m_pSite->vecDocuments[static_cast<std::size_t>(nDocument)];
    std::error_code error;
    // With an error code, equivalent returns false rather than throwing, so a path that cannot be
    // compared goes on to the root check and the load. The comparison is with the item's own
    // document, which may be a frame's.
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
    // Comes before the switch, so an item that is gone is reported as stale whatever the action.
    // The reference points into m_pSite and holds only until the next Load.
    ElementNode& element = Locate(*m_pSite, item, m_itemSet);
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
        // Check and Choose both set the mark; only Uncheck clears it.
        return SetChecked(element, FormOf(item), item, action.kind != ActionKind::Uncheck);
    case ActionKind::Select:
        return Choose(element, action);
    case ActionKind::Type:
        if (!ClassOf(element, m_itemSet).bTypable) {
            throw ShellError("wrong_kind", "item " + std::to_string(item.nIndex) +
                                               " is a file input: it takes a file that the user "
                                               "chooses, not typed text");
        }
        // The in-memory page's field: what the next scan reads.
        element.optValue = NavmarkText::WideFromUtf8(action.strText);
        return "typed into item " + std::to_string(item.nIndex);
    }
    return {};
}

// Meant for form fields only: for a link, embed or applet, nMainIndex counts in another collection
// and would pick an unrelated form.
const ElementNode* EmbeddedBackend::FormOf(const ScannedItem& item) const {
    return FormAt(item.nDocIndex, item.nMainIndex);
}

// Returns null where Locate would throw, so that ClearLabels can pass over a field that is gone
// and carry on with the rest.
const ElementNode* EmbeddedBackend::FormAt(int nDocument, int nForm) const {
    if (!m_pSite || nDocument < 0 ||
        static_cast<std::size_t>(nDocument) >= m_pSite->vecDocuments.size()) {
        return nullptr;
    }
    const auto& pDocument = m_pSite->vecDocuments[static_cast<std::size_t>(nDocument)].pDocument;
    return pDocument ? At(pDocument->forms.vecItems, nForm) : nullptr;
}

void EmbeddedBackend::ClearLabels(const std::vector<NavmarkCli::WrittenLabel>& vecLabels) {
    for (const NavmarkCli::WrittenLabel& label : vecLabels) {
        const ElementNode* pForm = FormAt(label.nDocIndex, label.nFormIndex);
        ElementNode* pField =
            pForm != nullptr ? At(pForm->all.vecItems, label.nElementIndex) : nullptr;
        // A field the scan labelled had no value: it has none again.
        if (pField != nullptr && pField->optValue &&
            NavmarkText::Utf8FromWide(*pField->optValue) == label.strLabel) {
            pField->optValue.reset();
        }
    }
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
    // The position moves only after the load succeeds, so after a failure m_nCurrent still names
    // the page shown. Load is used rather than Visit, which would cut off the steps ahead.
    Load(m_vecHistory[m_nCurrent - 1]);
    --m_nCurrent;
}

void EmbeddedBackend::Forward() {
    // Written as a sum because size() - 1 would wrap around on an empty history; this form refuses
    // that case too.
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
    // The new site replaces the edited nodes, so values typed and boxes checked in memory are not
    // carried over. History and position stay the same.
    Load(m_vecHistory[m_nCurrent]);
}

std::vector<HistoryEntry> EmbeddedBackend::History() {
    std::vector<HistoryEntry> vecEntries;
    for (std::size_t i = 0; i < m_vecHistory.size(); ++i) {
        // The history keeps only paths, so each title is left empty and the address is built from
        // the path.
        vecEntries.push_back(
            {NavmarkChromium::FileAddressOf(m_vecHistory[i]), "", i == m_nCurrent});
    }
    return vecEntries;
}

} // namespace NavmarkShell
