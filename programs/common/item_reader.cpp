#include "programs/common/item_reader.h"

#include "browser/common/form_control.h"
#include "browser/text/utf_text.h"
#include "com/collection_access.h"
#include "com/owned_bstr.h"
#include "com/owned_variant.h"
#include "programs/common/item_state_output.h"

#include <functional>
#include <string>
#include <utility>

namespace NavmarkCli {

namespace {

using NavmarkEngine::ComPtr;
using NavmarkEngine::FetchItem;
using NavmarkEngine::Obtained;
using NavmarkEngine::OwnedBstr;
using NavmarkEngine::QueryAs;
using NavmarkEngine::ReadLength;
using NavmarkIEHelper::LinkKind;
using NavmarkItems::FieldKind;
using NavmarkItems::ItemSet;

std::optional<std::string> Utf8(const OwnedBstr& bstr) {
    if (!bstr) {
        return std::nullopt;
    }
    return NavmarkText::Utf8FromWide(bstr.View());
}

// A string that a read hands over; none when it fails or yields none.
template <class Interface, class Read>
std::optional<std::string> ReadString(Interface* p, Read read) {
    OwnedBstr bstr;
    if (p == nullptr || !Obtained((p->*read)(bstr.Put()), bstr)) {
        return std::nullopt;
    }
    return Utf8(bstr);
}

// Every document the scan enters, in its order (depth first, pre-order over the frames), with
// its index; fnVisit returns false to end the walk. An explicit stack: no depth of frames
// nesting can exhaust the call stack.
void ForEachDocument(IUnknown* pTop,
                     const std::function<bool(int nDoc, IHTMLDocument2* pDocument)>& fnVisit) {
    struct Level {
        ComPtr<IHTMLDocument2> pDocument;
        ComPtr<IHTMLFramesCollection2> pFrames;
        LONG nFrames = 0;
        LONG nNext = 0;
    };
    int nDoc = -1;
    std::vector<Level> vecStack;
    const auto enter = [&](ComPtr<IHTMLDocument2> pDocument) {
        if (!fnVisit(++nDoc, pDocument.Get())) {
            return false;
        }
        Level level;
        if (Obtained(pDocument->get_frames(level.pFrames.Put()), level.pFrames)) {
            level.nFrames = ReadLength(level.pFrames.Get());
        }
        if (level.nFrames > 0) {
            level.pDocument = std::move(pDocument);
            vecStack.push_back(std::move(level));
        }
        return true;
    };
    ComPtr<IHTMLDocument2> pDocument = QueryAs<IHTMLDocument2>(pTop, IID_IHTMLDocument2);
    if (!pDocument || !enter(std::move(pDocument))) {
        return;
    }
    while (!vecStack.empty()) {
        Level& level = vecStack.back();
        if (level.nNext >= level.nFrames) {
            vecStack.pop_back();
            continue;
        }
        VARIANT varIndex = NavmarkEngine::MakeIndexVariant(level.nNext++);
        NavmarkEngine::OwnedVariant varResult;
        if (FAILED(level.pFrames->item(&varIndex, varResult.Ptr()))) {
            varResult.Abandon();
            continue;
        }
        if (V_VT(varResult.Ptr()) != VT_DISPATCH || V_DISPATCH(varResult.Ptr()) == nullptr) {
            continue;
        }
        const auto pWindow = QueryAs<IHTMLWindow2>(V_DISPATCH(varResult.Ptr()), IID_IHTMLWindow2);
        ComPtr<IHTMLDocument2> pFrameDocument;
        if (!pWindow || !Obtained(pWindow->get_document(pFrameDocument.Put()), pFrameDocument)) {
            continue;
        }
        if (!enter(std::move(pFrameDocument))) {
            return;
        }
    }
}

// Whether the scan collects the document's items: its body is a BODY.
bool HasBody(IHTMLDocument2* pDocument) {
    ComPtr<IHTMLElement> pBody;
    return Obtained(pDocument->get_body(pBody.Put()), pBody) &&
           ReadString(pBody.Get(), &IHTMLElement::get_tagName) ==
               std::optional<std::string>("BODY");
}

ComPtr<IHTMLDocument2> DocumentAt(IUnknown* pTop, int nDocIndex) {
    ComPtr<IHTMLDocument2> pFound;
    if (nDocIndex < 0) {
        return pFound;
    }
    ForEachDocument(pTop, [&](int nDoc, IHTMLDocument2* pDocument) {
        if (nDoc == nDocIndex) {
            pDocument->AddRef();
            pFound = ComPtr<IHTMLDocument2>::Adopt(pDocument);
            return false;
        }
        return true;
    });
    return pFound;
}

using CollectionRead = HRESULT (STDMETHODCALLTYPE IHTMLDocument2::*)(IHTMLElementCollection**);

ComPtr<IHTMLElementCollection> CollectionOf(IHTMLDocument2* pDocument, CollectionRead read) {
    ComPtr<IHTMLElementCollection> pCollection;
    Obtained((pDocument->*read)(pCollection.Put()), pCollection);
    return pCollection;
}

ComPtr<IHTMLElement> ElementAt(IHTMLElementCollection* pCollection, LONG n) {
    if (pCollection == nullptr) {
        return {};
    }
    const ComPtr<IDispatch> pItem = FetchItem(pCollection, n);
    return QueryAs<IHTMLElement>(pItem.Get(), IID_IHTMLElement);
}

// A form's all-collection.
ComPtr<IHTMLElementCollection> AllOf(IHTMLElement* pForm) {
    ComPtr<IDispatch> pAll;
    if (pForm == nullptr || !Obtained(pForm->get_all(pAll.Put()), pAll)) {
        return {};
    }
    return QueryAs<IHTMLElementCollection>(pAll.Get(), IID_IHTMLElementCollection);
}

// What the all item set's rule makes of a form element.
NavmarkItems::ControlClass ClassOf(IHTMLElement* pElement) {
    const auto pControl = QueryAs<INavmarkFormControl>(pElement, IID_INavmarkFormControl);
    if (!pControl) {
        return {};
    }
    OwnedBstr bstrTag;
    OwnedBstr bstrType;
    if (!Obtained(pElement->get_tagName(bstrTag.Put()), bstrTag)) {
        return {};
    }
    if (!Obtained(pControl->get_controlType(bstrType.Put()), bstrType)) {
        // A control that reports no type of its own: its reported input type.
        const auto pInput = QueryAs<IHTMLInputElement>(pElement, IID_IHTMLInputElement);
        if (!pInput || !Obtained(pInput->get_type(bstrType.Put()), bstrType)) {
            return NavmarkItems::ClassOfControl(bstrTag.View(), WideStringView());
        }
    }
    return NavmarkItems::ClassOfControl(bstrTag.View(), bstrType.View());
}

// What the classic item set's rule makes of a form element.
FieldKind ClassicKindOf(IHTMLElement* pElement) {
    if (const auto pInput = QueryAs<IHTMLInputElement>(pElement, IID_IHTMLInputElement)) {
        OwnedBstr bstrType;
        if (Obtained(pInput->get_type(bstrType.Put()), bstrType)) {
            return NavmarkItems::ClassicInputKind(bstrType.View());
        }
        return FieldKind::None;
    }
    if (QueryAs<IHTMLSelectElement>(pElement, IID_IHTMLSelectElement)) {
        return FieldKind::ComboBox;
    }
    return FieldKind::None;
}

// The texts of a list's chosen options, in option order.
std::vector<std::string> ChosenOptions(IHTMLElement* pElement) {
    std::vector<std::string> vecChosen;
    const auto pSelect = QueryAs<IHTMLSelectElement>(pElement, IID_IHTMLSelectElement);
    if (!pSelect) {
        return vecChosen;
    }
    const LONG nOptions = ReadLength(pSelect.Get());
    for (LONG i = 0; i < nOptions; ++i) {
        const ComPtr<IDispatch> pItem = FetchItem(pSelect.Get(), i);
        const auto pOption = QueryAs<IHTMLOptionElement>(pItem.Get(), IID_IHTMLOptionElement);
        VARIANT_BOOL bSelected = VARIANT_FALSE;
        if (pOption && SUCCEEDED(pOption->get_selected(&bSelected)) && bSelected != 0) {
            vecChosen.push_back(
                ReadString(pOption.Get(), &IHTMLOptionElement::get_text).value_or(""));
        }
    }
    return vecChosen;
}

std::string Trimmed(std::string str) {
    const auto isBlank = [](char ch) {
        return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f';
    };
    while (!str.empty() && isBlank(str.back())) {
        str.pop_back();
    }
    std::size_t nStart = 0;
    while (nStart < str.size() && isBlank(str[nStart])) {
        ++nStart;
    }
    return str.substr(nStart);
}

// The all item set's scan: the items of one document after another.
class AllItemsCollector {
public:
    AllItemsCollector(ScanReport& report, const ProgressObserver& fnProgress)
        : m_report(report), m_fnProgress(fnProgress) {}

    void Collect(IHTMLDocument2* pDocument, int nDoc) {
        if (const auto pLinks = CollectionOf(pDocument, &IHTMLDocument2::get_links)) {
            const LONG nLinks = ReadLength(pLinks.Get());
            for (LONG i = 0; i < nLinks; ++i) {
                AddLink(ElementAt(pLinks.Get(), i).Get(), nDoc, static_cast<int>(i));
                Step();
            }
        }
        if (const auto pForms = CollectionOf(pDocument, &IHTMLDocument2::get_forms)) {
            const LONG nForms = ReadLength(pForms.Get());
            for (LONG iForm = 0; iForm < nForms; ++iForm) {
                const auto pAll = AllOf(ElementAt(pForms.Get(), iForm).Get());
                const LONG nElements = pAll ? ReadLength(pAll.Get()) : 0;
                for (LONG iElem = 0; iElem < nElements; ++iElem) {
                    AddField(ElementAt(pAll.Get(), iElem).Get(), nDoc, static_cast<int>(iForm),
                             static_cast<int>(iElem));
                    Step();
                }
                Step();
            }
        }
        AddNamed(CollectionOf(pDocument, &IHTMLDocument2::get_embeds).Get(), nDoc, LinkKind::Embed);
        AddNamed(CollectionOf(pDocument, &IHTMLDocument2::get_applets).Get(), nDoc,
                 LinkKind::Applet);
    }

private:
    void Add(LinkKind kind, std::string strText, int nDoc, int nMain, int nSub, ItemState state) {
        ScannedItem item;
        item.nIndex = static_cast<int>(m_report.vecItems.size());
        item.kind = kind;
        item.nDocIndex = nDoc;
        item.nMainIndex = nMain;
        item.nSubIndex = nSub;
        item.strText = std::move(strText);
        item.state = std::move(state);
        m_report.vecItems.push_back(std::move(item));
    }

    void Step() {
        ++m_report.nProgressSteps;
        if (m_fnProgress) {
            m_fnProgress(m_report.nProgressSteps, m_report.nMaxItems);
        }
    }

    // As the library's scan: the visible text without its leading blanks, or the address.
    void AddLink(IHTMLElement* pElement, int nDoc, int nIndex) {
        if (pElement == nullptr) {
            return;
        }
        ItemState state = StateOf(pElement, LinkKind::Link);
        if (auto optText = ReadString(pElement, &IHTMLElement::get_innerText)) {
            const std::size_t nStart = optText->find_first_not_of(" \r\n");
            Add(LinkKind::Link,
                nStart == std::string::npos ? std::string() : optText->substr(nStart), nDoc, nIndex,
                0, std::move(state));
        } else if (state.optAddress) {
            std::string strAddress = *state.optAddress;
            Add(LinkKind::Ref, std::move(strAddress), nDoc, nIndex, 0, std::move(state));
        }
    }

    void AddField(IHTMLElement* pElement, int nDoc, int nForm, int nSub) {
        if (pElement == nullptr) {
            return;
        }
        const NavmarkItems::ControlClass controlClass = ClassOf(pElement);
        if (controlClass.kind == FieldKind::None) {
            return;
        }
        const auto kind = static_cast<LinkKind>(static_cast<int>(controlClass.kind));
        ItemState state = StateOf(pElement, kind);
        const auto pControl = QueryAs<INavmarkFormControl>(pElement, IID_INavmarkFormControl);
        const std::string strValue =
            ReadString(pControl.Get(), &INavmarkFormControl::get_currentValue).value_or("");
        const std::string strType = state.optInputType.value_or("");
        std::string strText;
        switch (controlClass.kind) {
        case FieldKind::TextBox:
            if (!controlClass.bTypable) {
                strText = "file: " +
                          ReadString(pControl.Get(), &INavmarkFormControl::get_name).value_or("");
            } else {
                // Every text box has its label, so that typing into one leaves the others' as
                // they were; an empty one shows it as its text, and the page is not written to.
                const std::string_view strLabel = NavmarkItems::kTextBoxLabels[m_nLabel];
                m_nLabel = (m_nLabel + 1) % NavmarkItems::kTextBoxLabels.size();
                strText = !strValue.empty()
                              ? (state.IsPassword() ? MaskedPassword(strValue) : strValue)
                              : std::string(strLabel);
            }
            break;
        case FieldKind::Button:
            if (strType == "submit" || strType == "reset" || strType == "button") {
                std::optional<std::string> optText;
                if (!QueryAs<IHTMLInputElement>(pElement, IID_IHTMLInputElement)) {
                    optText = ReadString(pElement, &IHTMLElement::get_innerText);
                }
                strText = optText ? Trimmed(*optText) : strValue;
                if (strText.empty() && !optText) {
                    // An input button without a value shows the browser's own caption.
                    strText = strType == "submit" ? "Submit" : strType == "reset" ? "Reset" : "";
                }
            }
            break;
        case FieldKind::Image: {
            const auto pInput = QueryAs<IHTMLInputElement>(pElement, IID_IHTMLInputElement);
            strText = ReadString(pInput.Get(), &IHTMLInputElement::get_alt).value_or(strValue);
            break;
        }
        case FieldKind::CheckBox:
            strText = "cb_" + strValue;
            break;
        case FieldKind::RadioButton:
            strText = "rb_" + strValue;
            break;
        case FieldKind::ComboBox:
            for (const std::string& strChosen :
                 state.optChosen.value_or(std::vector<std::string>())) {
                strText += (strText.empty() ? "" : ", ") + strChosen;
            }
            break;
        case FieldKind::None:
            return;
        }
        Add(kind, std::move(strText), nDoc, nForm, nSub, std::move(state));
    }

    void AddNamed(IHTMLElementCollection* pCollection, int nDoc, LinkKind kind) {
        if (pCollection == nullptr) {
            return;
        }
        const LONG nEntries = ReadLength(pCollection);
        for (LONG i = 0; i < nEntries; ++i) {
            const ComPtr<IDispatch> pItem = FetchItem(pCollection, i);
            std::optional<std::optional<std::string>> optName;
            if (kind == LinkKind::Embed) {
                if (const auto p = QueryAs<IHTMLEmbedElement>(pItem.Get(), IID_IHTMLEmbedElement)) {
                    optName = ReadString(p.Get(), &IHTMLEmbedElement::get_name);
                }
            } else if (const auto p =
                           QueryAs<IHTMLObjectElement>(pItem.Get(), IID_IHTMLObjectElement)) {
                optName = ReadString(p.Get(), &IHTMLObjectElement::get_name);
            }
            if (optName) {
                Add(kind,
                    (kind == LinkKind::Embed ? "Embed: " : "Applet: ") + optName->value_or(""),
                    nDoc, static_cast<int>(i), 0, {});
            }
            Step();
        }
    }

    ScanReport& m_report;
    const ProgressObserver& m_fnProgress;
    std::size_t m_nLabel = 0;
};

} // namespace

ScanReport CollectAllItems(IUnknown* pTop, int nMaxItems, const ProgressObserver& fnProgress) {
    ScanReport report;
    report.nMaxItems = nMaxItems;
    AllItemsCollector collector(report, fnProgress);
    ForEachDocument(pTop, [&](int nDoc, IHTMLDocument2* pDocument) {
        if (HasBody(pDocument)) {
            collector.Collect(pDocument, nDoc);
        }
        return true;
    });
    return report;
}

ScanReport ScanItems(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems, ItemSet itemSet,
                     const ProgressObserver& fnProgress, std::size_t nExpectedItems,
                     bool bReadStates) {
    ScanReport report = itemSet == ItemSet::All ? CollectAllItems(pDocument, nMaxItems, fnProgress)
                                                : ScanObjects(pBrowser, pDocument, nMaxItems,
                                                              fnProgress, nExpectedItems);
    if (itemSet == ItemSet::Classic && bReadStates) {
        AddItemStates(pDocument, report.vecItems);
    }
    return report;
}

ComPtr<IHTMLElement> FormElementAt(IUnknown* pTop, int nDoc, int nForm, int nElement) {
    const auto pDocument = DocumentAt(pTop, nDoc);
    if (!pDocument || !HasBody(pDocument.Get())) {
        return {};
    }
    const auto pForms = CollectionOf(pDocument.Get(), &IHTMLDocument2::get_forms);
    const auto pAll = AllOf(ElementAt(pForms.Get(), nForm).Get());
    return ElementAt(pAll.Get(), nElement);
}

ComPtr<IHTMLElement> ElementOf(IUnknown* pTop, const ScannedItem& item, ItemSet itemSet) {
    const auto pDocument = DocumentAt(pTop, item.nDocIndex);
    if (!pDocument || !HasBody(pDocument.Get())) {
        return {};
    }
    switch (item.kind) {
    case LinkKind::Link:
    case LinkKind::Ref:
        return ElementAt(CollectionOf(pDocument.Get(), &IHTMLDocument2::get_links).Get(),
                         item.nMainIndex);
    case LinkKind::Embed: {
        auto pElement = ElementAt(CollectionOf(pDocument.Get(), &IHTMLDocument2::get_embeds).Get(),
                                  item.nMainIndex);
        return QueryAs<IHTMLEmbedElement>(pElement.Get(), IID_IHTMLEmbedElement)
                   ? std::move(pElement)
                   : ComPtr<IHTMLElement>();
    }
    case LinkKind::Applet: {
        auto pElement = ElementAt(CollectionOf(pDocument.Get(), &IHTMLDocument2::get_applets).Get(),
                                  item.nMainIndex);
        return QueryAs<IHTMLObjectElement>(pElement.Get(), IID_IHTMLObjectElement)
                   ? std::move(pElement)
                   : ComPtr<IHTMLElement>();
    }
    default:
        break;
    }
    const auto pForms = CollectionOf(pDocument.Get(), &IHTMLDocument2::get_forms);
    auto pElement =
        ElementAt(AllOf(ElementAt(pForms.Get(), item.nMainIndex).Get()).Get(), item.nSubIndex);
    const FieldKind kind =
        itemSet == ItemSet::All ? ClassOf(pElement.Get()).kind : ClassicKindOf(pElement.Get());
    if (!pElement || static_cast<int>(kind) != static_cast<int>(item.kind)) {
        return {};
    }
    return pElement;
}

ItemState StateOf(IHTMLElement* pElement, LinkKind kind) {
    ItemState state;
    if (pElement == nullptr) {
        return state;
    }
    if (kind == LinkKind::Link || kind == LinkKind::Ref) {
        const auto pAnchor = QueryAs<IHTMLAnchorElement>(pElement, IID_IHTMLAnchorElement);
        state.optAddress = ReadString(pAnchor.Get(), &IHTMLAnchorElement::get_href);
        return state;
    }
    if (kind == LinkKind::Embed || kind == LinkKind::Applet) {
        return state;
    }
    const auto pControl = QueryAs<INavmarkFormControl>(pElement, IID_INavmarkFormControl);
    const auto pInput = QueryAs<IHTMLInputElement>(pElement, IID_IHTMLInputElement);
    state.optInputType = ReadString(pControl.Get(), &INavmarkFormControl::get_controlType);
    if (!state.optInputType) {
        state.optInputType = ReadString(pInput.Get(), &IHTMLInputElement::get_type);
    }
    if (!state.optInputType && QueryAs<IHTMLSelectElement>(pElement, IID_IHTMLSelectElement)) {
        state.optInputType = "select-one";
    }
    LONG nFlags = 0;
    if (!pControl || FAILED(pControl->get_flags(&nFlags))) {
        nFlags = 0;
    }
    state.bDisabled = (nFlags & kFormControlDisabled) != 0;
    state.bRequired = (nFlags & kFormControlRequired) != 0;
    switch (kind) {
    case LinkKind::CheckBox:
    case LinkKind::RadioButton:
        state.optChecked = (nFlags & kFormControlChecked) != 0;
        if (kind == LinkKind::RadioButton) {
            state.optGroup = ReadString(pControl.Get(), &INavmarkFormControl::get_name);
        }
        break;
    case LinkKind::TextBox: {
        std::optional<std::string> optValue =
            pControl ? ReadString(pControl.Get(), &INavmarkFormControl::get_currentValue)
                     : ReadString(pInput.Get(), &IHTMLInputElement::get_value);
        state.optValue = optValue.value_or("");
        state.bTypable = state.optInputType != std::optional<std::string>("file");
        break;
    }
    case LinkKind::ComboBox:
        state.optChosen = ChosenOptions(pElement);
        break;
    default:
        break;
    }
    return state;
}

void AddItemStates(IUnknown* pTop, std::vector<ScannedItem>& vecItems) {
    // The documents once each, in order; the items of a document are consecutive.
    std::size_t nNext = 0;
    ForEachDocument(pTop, [&](int nDoc, IHTMLDocument2* pDocument) {
        while (nNext < vecItems.size() && vecItems[nNext].nDocIndex < nDoc) {
            ++nNext;
        }
        if (nNext >= vecItems.size()) {
            return false;
        }
        if (vecItems[nNext].nDocIndex != nDoc) {
            return true;
        }
        const auto pLinks = CollectionOf(pDocument, &IHTMLDocument2::get_links);
        const auto pForms = CollectionOf(pDocument, &IHTMLDocument2::get_forms);
        int nFormRead = -1;
        ComPtr<IHTMLElementCollection> pAll;
        for (; nNext < vecItems.size() && vecItems[nNext].nDocIndex == nDoc; ++nNext) {
            ScannedItem& item = vecItems[nNext];
            switch (item.kind) {
            case LinkKind::Link:
            case LinkKind::Ref:
                item.state = StateOf(ElementAt(pLinks.Get(), item.nMainIndex).Get(), item.kind);
                break;
            case LinkKind::Embed:
            case LinkKind::Applet:
                break;
            default:
                if (item.nMainIndex != nFormRead) {
                    nFormRead = item.nMainIndex;
                    pAll = AllOf(ElementAt(pForms.Get(), item.nMainIndex).Get());
                }
                item.state = StateOf(ElementAt(pAll.Get(), item.nSubIndex).Get(), item.kind);
                break;
            }
        }
        return true;
    });
}

bool WriteValue(IHTMLElement* pElement, std::string_view strUtf8Value) {
    const OwnedBstr bstrValue = OwnedBstr::Alloc(NavmarkText::WideFromUtf8(strUtf8Value));
    if (!bstrValue) {
        return false;
    }
    if (const auto pControl = QueryAs<INavmarkFormControl>(pElement, IID_INavmarkFormControl)) {
        return SUCCEEDED(pControl->put_currentValue(bstrValue.Get()));
    }
    const auto pInput = QueryAs<IHTMLInputElement>(pElement, IID_IHTMLInputElement);
    return pInput && SUCCEEDED(pInput->put_value(bstrValue.Get()));
}

} // namespace NavmarkCli
