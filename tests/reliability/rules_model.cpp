/*
 * Predicts a scan by walking the page nodes and logging the browser calls in the order a scan
 * makes them. PredictScan runs one Walk, which goes from the top document through its links,
 * forms, embeds and applets and then recursively into its frames. Browser access passes through
 * Enter, which numbers the call and picks its fault, while Add and Step produce the items,
 * progress and events. The page itself is const: written labels are kept in a map beside it. Since
 * faults and throws are chosen by number, moving, adding or dropping a call or event changes which
 * one is hit.
 */
#include "tests/reliability/rules_model.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

namespace NavmarkReliability {

using NavmarkBrowser::CollectionNode;
using NavmarkBrowser::DocumentNode;
using NavmarkBrowser::ElementKind;
using NavmarkBrowser::ElementNode;
using NavmarkBrowser::Fault;
using NavmarkBrowser::FaultTable;
using NavmarkBrowser::FrameNode;
using NavmarkBrowser::Operation;
using NavmarkBrowser::OptionalText;

// Operations not named here count as handing out a result, so a new put operation has to be added.
// The two named are the ones the walk makes through PutSucceeds.
bool HasOutParameter(Operation op) {
    return op != Operation::put_StatusText && op != Operation::put_value;
}

namespace {

// The labels that text boxes without a value receive, in the order they are handed out.
const std::array<const OLECHAR*, 13> g_arrayLabels = {
    OLESTR("str_a"), OLESTR("str_b"), OLESTR("str_c"), OLESTR("str_d"), OLESTR("str_e"),
    OLESTR("str_f"), OLESTR("str_g"), OLESTR("str_h"), OLESTR("str_s"), OLESTR("str_q"),
    OLESTR("str_z"), OLESTR("str_x"), OLESTR("str_w"),
};

// Compares the identifiers by value and returns string literals, so a ModelCall can keep the
// pointer for as long as it likes.
const char* InterfaceName(const IID& iid) {
    static const std::pair<const IID*, const char*> arrayNames[] = {
        {&IID_IUnknown, "IUnknown"},
        {&IID_IWebBrowser2, "IWebBrowser2"},
        {&IID_IHTMLDocument2, "IHTMLDocument2"},
        {&IID_IHTMLWindow2, "IHTMLWindow2"},
        {&IID_IHTMLElement, "IHTMLElement"},
        {&IID_IHTMLElementCollection, "IHTMLElementCollection"},
        {&IID_IHTMLAnchorElement, "IHTMLAnchorElement"},
        {&IID_IHTMLInputElement, "IHTMLInputElement"},
        {&IID_IHTMLSelectElement, "IHTMLSelectElement"},
        {&IID_IHTMLOptionElement, "IHTMLOptionElement"},
        {&IID_IHTMLEmbedElement, "IHTMLEmbedElement"},
        {&IID_IHTMLObjectElement, "IHTMLObjectElement"},
    };
    for (const auto& [pIid, pszName] : arrayNames) {
        if (*pIid == iid) {
            return pszName;
        }
    }
    return "another interface";
}

// Thrown inside the model where a subscriber throws: the scan ends there.
struct SubscriberThrew {};

// Serves one scan only: Run moves the outcome out, and the counters, label position and written
// values are not reset.
class Walk {
public:
    explicit Walk(const ModelInput& input) : m_input(input), m_nLabel(input.nFirstLabel) {}

    ModelOutcome Run() {
        try {
            Scan();
        } catch (const SubscriberThrew&) {
            m_outcome.bSubscriberThrew = true;
        }
        // Set after the catch, so a scan cut short by a throw still reports how far its labels,
        // steps and documents got.
        m_outcome.nNextLabel = m_nLabel;
        m_outcome.nSteps = static_cast<std::uint64_t>(m_nProgress);
        // The index starts at -1, so a scan that ends before entering a document reports 0.
        m_outcome.nDocuments = m_nDoc + 1;
        return std::move(m_outcome);
    }

private:
    // --- The browser as the rules see it: each call counted, each fault applied. ---

    std::optional<Fault> Enter(Operation op, std::optional<Fault> objectFault,
                               const char* pszInterface = nullptr) {
        // The call is logged before its number is taken, which makes the first call number 1.
        // Faulted calls are logged as well.
        m_outcome.vecCalls.push_back(ModelCall{op, pszInterface});
        const std::uint64_t nCall = m_outcome.vecCalls.size();
        // The numbered fault takes precedence over the fault the object carries for the same
        // operation.
        if (m_input.optCallFault && m_input.optCallFault->nCall == nCall) {
            return m_input.optCallFault->fault;
        }
        return objectFault;
    }

    // A call that hands out an object: obtained when it neither fails nor yields null.
    bool ObtainObject(Operation op, const FaultTable& faults, bool bExists) {
        // Enter has to run first: a call that finds no object was still made and must be counted.
        // Swapping the operands would shift the numbers of the calls after it.
        return !Enter(op, faults.Find(op)) && bExists;
    }

    // A call that hands out a string: none on a failure or a null result.
    OptionalText ObtainString(Operation op, const FaultTable& faults, const OptionalText& optText) {
        if (Enter(op, faults.Find(op))) {
            return std::nullopt;
        }
        return optText;
    }

    // A length: a failure or a null result both count as none.
    std::size_t ObtainLength(Operation op, const FaultTable& faults, std::size_t nSize) {
        return Enter(op, faults.Find(op)) ? 0 : nSize;
    }

    // A call that only hands something in: it takes effect unless it fails.
    bool PutSucceeds(Operation op, const FaultTable& faults) {
        const auto fault = Enter(op, faults.Find(op));
        // A put has no result that could be null, so a null-result fault leaves it successful.
        return !fault || fault->bNullResult;
    }

    // As with ObtainObject, the query is logged before the element's answer is considered, so a
    // refused interface still counts as a call.
    bool Query(const IID& iid, const FaultTable& faults, bool bAnswers) {
        return !Enter(Operation::QueryInterface, faults.FindQuery(iid), InterfaceName(iid)) &&
               bAnswers;
    }

    // Whether an element answers the interface of its kind.
    static bool Answers(const ElementNode& element, ElementKind kind) {
        return element.kind == kind;
    }

    // The label written earlier in this walk hides the node's own value, as a read after the write
    // would show.
    OptionalText CurrentValue(const ElementNode& element) const {
        const auto it = m_mapWritten.find(&element);
        return it != m_mapWritten.end() ? OptionalText(it->second) : element.optValue;
    }

    // --- The engine's side, as the rules state it. ---

    void Notify() {
        // Counted before the comparison, so the event that throws is included in the total.
        ++m_outcome.nEvents;
        if (m_input.optThrowAtEvent && *m_input.optThrowAtEvent == m_outcome.nEvents) {
            throw SubscriberThrew{};
        }
    }

    // The item is recorded before the subscriber is told, so an item whose event throws is still
    // in the record.
    void Add(LinkKindEnum kind, WideString strText, int nDoc, int nMain, int nSub) {
        m_outcome.record.vecItems.push_back(ScanItem{kind, std::move(strText), nDoc, nMain, nSub});
        Notify();
    }

    // Divides before multiplying, and the rounding of that order is part of the result: 29 of 100
    // gives 28.999... and so 28, not 29. The maximum must not be zero, which Step checks.
    static int Percent(int nValue, int nMax) {
        return static_cast<int>(
            std::trunc(static_cast<double>(nValue) / static_cast<double>(nMax) * 100.0));
    }

    void Step() {
        // Raised before the event below, so a step whose subscriber throws is still counted.
        ++m_nProgress;
        if (m_bBrowser && m_input.nMaxItems != 0) {
            const int nBefore = Percent(m_nProgress - 1, m_input.nMaxItems);
            const int nNow = Percent(m_nProgress, m_input.nMaxItems);
            // A status text is put only when the whole percentage changes. With 200 items the
            // first step is 0.5, truncated to 0, and makes no call; the second reaches 1 and does.
            // More steps than the total simply give a figure above 100.
            if (nBefore != nNow) {
                // Room enough: two 32-bit numbers of up to 11 characters, the fixed text and the
                // terminator need 56 bytes.
                char szText[64];
                std::snprintf(szText, sizeof szText, "Navmark : %d %% of %d items processed.", nNow,
                              m_input.nMaxItems);
                // The pointer is not null here, because m_bBrowser is set only after a query on
                // the browser. A failed put drops the text but not the progress event.
                if (PutSucceeds(Operation::put_StatusText, *m_input.pBrowserFaults)) {
                    m_outcome.record.vecStatusTexts.emplace_back(szText, szText + strlen(szText));
                }
            }
        }
        Notify();
    }

    void Scan() {
        const DocumentNode& top = *m_input.pTop;
        const FaultTable* pBrowserFaults = m_input.pBrowserFaults;
        if (m_input.bOwnReferencesFirst) {
            // Every object answers IUnknown; one that does not is handed on as none. The
            // engine does nothing without a document.
            if (pBrowserFaults != nullptr && !Query(IID_IUnknown, *pBrowserFaults, true)) {
                // Losing the browser costs only the status texts, whereas losing the document ends
                // the scan.
                pBrowserFaults = nullptr;
            }
            if (!Query(IID_IUnknown, top.faults, true)) {
                return;
            }
        }
        // The document is queried before the browser. When it fails, the browser is not asked for
        // IWebBrowser2 and no document is entered.
        if (!Query(IID_IHTMLDocument2, top.faults, true)) {
            return;
        }
        if (pBrowserFaults != nullptr) {
            m_bBrowser = Query(IID_IWebBrowser2, *pBrowserFaults, true);
        }
        VisitDocument(top);
    }

    // Takes its index on entry, before the body is looked at, so documents without a readable body
    // or with another tag use one too. Numbering runs parent first: on the "frames" reference page
    // the frameset is 0, frame 1 is 1, frame 2 is 2, its inner documents are 3 to 5 and frame 3 is
    // 6. Refused and non-window frames take none.
    void VisitDocument(const DocumentNode& document) {
        const int nDoc = ++m_nDoc;
        const ElementNode* pBody = document.pBody.get();
        if (ObtainObject(Operation::get_body, document.faults, pBody != nullptr)) {
            const OptionalText optTag =
                ObtainString(Operation::get_tagName, pBody->faults, pBody->strTagName);
            // The match is exact and case-sensitive. A failed tag read is treated like a different
            // tag.
            if (optTag && *optTag == OLESTR("BODY")) {
                if (ObtainObject(Operation::get_links, document.faults, true)) {
                    Links(document.links, nDoc);
                }
                if (ObtainObject(Operation::get_forms, document.faults, true)) {
                    Forms(document.forms, nDoc);
                }
                if (ObtainObject(Operation::get_embeds, document.faults, true)) {
                    NamedObjects(document.embeds, nDoc, ElementKind::Embed, IID_IHTMLEmbedElement,
                                 OLESTR("Embed: "), LinkKindEnum::Embed);
                }
                if (ObtainObject(Operation::get_applets, document.faults, true)) {
                    NamedObjects(document.applets, nDoc, ElementKind::Object,
                                 IID_IHTMLObjectElement, OLESTR("Applet: "), LinkKindEnum::Applet);
                }
            }
        }
        // Outside the body checks, so a frameset or a bodiless document still has its frames
        // visited.
        Frames(document);
    }

    // Visits the child documents depth first, finishing one frame's whole subtree before fetching
    // the next. Frames take no progress steps of their own.
    void Frames(const DocumentNode& document) {
        if (!ObtainObject(Operation::get_frames, document.faults, true)) {
            return;
        }
        const auto& frames = document.frames;
        const std::size_t nFrames =
            ObtainLength(Operation::FramesLength, frames.faults, frames.vecFrames.size());
        for (std::size_t i = 0; i < nFrames; ++i) {
            // A failure leaves the result empty; a null result is an empty VARIANT. Either
            // way there is no object to ask for a window.
            if (Enter(Operation::FramesItem, frames.faults.Find(Operation::FramesItem))) {
                continue;
            }
            const FrameNode& frame = *frames.vecFrames[i];
            // A frame that is no window is a plain object with no faults of its own.
            const FaultTable& windowFaults = frame.bIsWindow ? frame.faults : m_noFaults;
            if (!Query(IID_IHTMLWindow2, windowFaults, frame.bIsWindow)) {
                continue;
            }
            // A refused document is still a counted call, but it is not entered.
            if (ObtainObject(Operation::get_document, frame.faults, !frame.bRefusesDocument)) {
                VisitDocument(*frame.pDocument);
            }
        }
    }

    // The entry at a position of a collection, when the fetch yields one.
    bool Fetch(Operation op, const FaultTable& faults) { return ObtainObject(op, faults, true); }

    void Links(const CollectionNode& links, int nDoc) {
        const std::size_t n =
            ObtainLength(Operation::CollectionLength, links.faults, links.vecItems.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (Fetch(Operation::CollectionItem, links.faults)) {
                Link(*links.vecItems[i], nDoc, static_cast<int>(i));
            }
            // Outside the fetch check: an entry that could not be fetched or gave no item still
            // moves the progress on.
            Step();
        }
    }

    // Reports at most one item for an entry: its text if it has any, otherwise its href. A failed
    // text read counts as no text and so leads to the href.
    void Link(const ElementNode& entry, int nDoc, int nMain) {
        if (!Query(IID_IHTMLElement, entry.faults, true)) {
            return;
        }
        if (const OptionalText optText =
                ObtainString(Operation::get_innerText, entry.faults, entry.optInnerText)) {
            WideStringView wstr = *optText;
            // Only leading spaces, carriage returns and line feeds go; tabs and trailing blanks
            // stay. Text made up of those three alone becomes an empty link item.
            while (!wstr.empty() &&
                   (wstr[0] == OLESTR(' ') || wstr[0] == OLESTR('\r') || wstr[0] == OLESTR('\n'))) {
                wstr.remove_prefix(1);
            }
            Add(LinkKindEnum::Link, WideString(wstr), nDoc, nMain, 0);
            return;
        }
        if (!Query(IID_IHTMLAnchorElement, entry.faults, Answers(entry, ElementKind::Anchor))) {
            return;
        }
        if (const OptionalText optHref =
                ObtainString(Operation::get_href, entry.faults, entry.optHref)) {
            Add(LinkKindEnum::Ref, *optHref, nDoc, nMain, 0);
        }
    }

    void Forms(const CollectionNode& forms, int nDoc) {
        const std::size_t n =
            ObtainLength(Operation::CollectionLength, forms.faults, forms.vecItems.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (Fetch(Operation::CollectionItem, forms.faults)) {
                Form(*forms.vecItems[i], nDoc, static_cast<int>(i));
            }
            // This step for the form comes on top of the steps for its elements, so a form of
            // three fields takes four.
            Step();
        }
    }

    void Form(const ElementNode& form, int nDoc, int nForm) {
        if (!Query(IID_IHTMLElement, form.faults, true)) {
            return;
        }
        // Reset for each form, because one radio button is reported per form rather than per page.
        m_bRadioAdded = false;
        if (!ObtainObject(Operation::get_all, form.faults, true)) {
            return;
        }
        // The collection get_all hands out is asked for its interface before its length can be
        // read.
        if (!Query(IID_IHTMLElementCollection, form.all.faults, true)) {
            return;
        }
        const std::size_t n =
            ObtainLength(Operation::CollectionLength, form.all.faults, form.all.vecItems.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (Fetch(Operation::CollectionItem, form.all.faults)) {
                const ElementNode& element = *form.all.vecItems[i];
                const int nSub = static_cast<int>(i);
                // Both queries are made for each fetched element, even when the first succeeded,
                // so an input is also asked for the select interface. Skipping the second would
                // change the call numbers.
                if (Query(IID_IHTMLInputElement, element.faults,
                          Answers(element, ElementKind::Input))) {
                    Input(element, nDoc, nForm, nSub);
                }
                if (Query(IID_IHTMLSelectElement, element.faults,
                          Answers(element, ElementKind::Select))) {
                    Select(element, nDoc, nForm, nSub);
                }
            }
            Step();
        }
    }

    // Reads the type first and then only the property that type needs. Types not listed, such as
    // "file", make no further call.
    void Input(const ElementNode& input, int nDoc, int nForm, int nSub) {
        const OptionalText optType = ObtainString(Operation::get_type, input.faults, input.optType);
        if (!optType) {
            return;
        }
        const WideString& strType = *optType;
        // Kept as a lambda so that get_value is counted only in the branches that use it; an image
        // reads its alt text instead.
        const auto value = [&] {
            return ObtainString(Operation::get_value, input.faults, CurrentValue(input));
        };
        if (strType == OLESTR("text")) {
            // An empty string is a value and is reported as it is. A failed or null read is not,
            // so the field is then given a label even if it holds text.
            if (const OptionalText optValue = value()) {
                Add(LinkKindEnum::TextBox, *optValue, nDoc, nForm, nSub);
                return;
            }
            // The position must be within the 13 labels, which the starting position in the input
            // has to respect.
            const WideString strLabel = g_arrayLabels[static_cast<std::size_t>(m_nLabel)];
            if (PutSucceeds(Operation::put_value, input.faults)) {
                m_mapWritten[&input] = strLabel;
                m_outcome.record.vecWrittenFields.push_back(WrittenField{&input, strLabel});
            }
            // Moves on even when the put failed, and wraps from 12 back to 0. This comes before
            // Add so that a throwing subscriber does not hold the position back.
            m_nLabel = (m_nLabel + 1) % static_cast<int>(g_arrayLabels.size());
            Add(LinkKindEnum::TextBox, strLabel, nDoc, nForm, nSub);
        } else if (strType == OLESTR("reset") || strType == OLESTR("button") ||
                   strType == OLESTR("submit")) {
            if (const OptionalText optValue = value()) {
                Add(LinkKindEnum::Button, *optValue, nDoc, nForm, nSub);
            }
        } else if (strType == OLESTR("checkbox")) {
            if (const OptionalText optValue = value()) {
                Add(LinkKindEnum::CheckBox, OLESTR("cb_") + *optValue, nDoc, nForm, nSub);
            }
        } else if (strType == OLESTR("radio")) {
            // The value is read before the flag is checked, so later radio buttons in a form still
            // cost a call although they add nothing.
            const OptionalText optValue = value();
            // The flag is set only by a radio button with a value, so one without leaves the place
            // to the next.
            if (optValue && !m_bRadioAdded) {
                m_bRadioAdded = true;
                Add(LinkKindEnum::RadioButton, OLESTR("rb_") + *optValue, nDoc, nForm, nSub);
            }
        } else if (strType == OLESTR("image")) {
            if (const OptionalText optAlt =
                    ObtainString(Operation::get_alt, input.faults, input.optAlt)) {
                Add(LinkKindEnum::Image, *optAlt, nDoc, nForm, nSub);
            }
        }
    }

    // Reports the last selected option only. For options "two" and "three", both selected, the
    // held text is replaced and "three" is added once, after the loop.
    void Select(const ElementNode& select, int nDoc, int nForm, int nSub) {
        const std::size_t n =
            ObtainLength(Operation::SelectLength, select.faults, select.options.vecItems.size());
        OptionalText optHeld;
        for (std::size_t i = 0; i < n; ++i) {
            if (!Fetch(Operation::SelectItem, select.faults)) {
                continue;
            }
            const ElementNode& option = *select.options.vecItems[i];
            if (!Query(IID_IHTMLOptionElement, option.faults,
                       Answers(option, ElementKind::Option))) {
                continue;
            }
            // A failed or null read of the selected state counts as not selected, and the option's
            // text is then not asked for.
            const bool bSelected =
                !Enter(Operation::get_selected, option.faults.Find(Operation::get_selected)) &&
                option.bSelected;
            if (bSelected) {
                // Assigned even when the text cannot be read, which clears the text held from an
                // earlier option. If that was the last selected one, no item is added.
                optHeld = ObtainString(Operation::get_text, option.faults, option.optText);
            }
        }
        if (optHeld) {
            Add(LinkKindEnum::ComboBox, *optHeld, nDoc, nForm, nSub);
        }
    }

    // Shared by embeds and applets. The kind and the interface identifier must belong together,
    // since one decides the answer and the other names the query and selects its fault.
    void NamedObjects(const CollectionNode& collection, int nDoc, ElementKind kind, const IID& iid,
                      const OLECHAR* pszPrefix, LinkKindEnum itemKind) {
        // A length that cannot be read ends the collector before any step.
        if (Enter(Operation::CollectionLength,
                  collection.faults.Find(Operation::CollectionLength))) {
            return;
        }
        for (std::size_t i = 0; i < collection.vecItems.size(); ++i) {
            if (Fetch(Operation::CollectionItem, collection.faults)) {
                const ElementNode& element = *collection.vecItems[i];
                if (Query(iid, element.faults, Answers(element, kind))) {
                    WideString strText = pszPrefix;
                    if (const OptionalText optName =
                            ObtainString(Operation::get_name, element.faults, element.optName)) {
                        strText += *optName;
                    }
                    // Added whether or not a name was read: "movie" gives "Embed: movie", and a
                    // missing name leaves the prefix alone.
                    Add(itemKind, std::move(strText), nDoc, static_cast<int>(i), 0);
                }
            }
            Step();
        }
    }

    // Held by reference, so the input must outlive the walk. PredictScan meets this by running the
    // walk within one expression.
    const ModelInput& m_input;
    ModelOutcome m_outcome;
    FaultTable m_noFaults;
    // Keyed by node address, which stays valid because the input shares ownership of the top
    // document.
    std::map<const ElementNode*, WideString> m_mapWritten;
    bool m_bBrowser = false;
    bool m_bRadioAdded = false;
    int m_nDoc = -1;
    int m_nProgress = 0;
    int m_nLabel = 0;
};

} // namespace

ModelOutcome PredictScan(const ModelInput& input) {
    return Walk(input).Run();
}

} // namespace NavmarkReliability
