#include "com/collection_access.h"
#include "com/item_rules.h"
#include "com/owned_bstr.h"
#include "engine/navmark_cpp.h"

using namespace NavmarkEngine;

namespace {

std::array<WideString, 13> MakeTextBoxLabels() {
    std::array<WideString, 13> arrayLabels;
    static_assert(NavmarkItems::kTextBoxLabels.size() == 13);
    for (std::size_t i = 0; i < arrayLabels.size(); ++i) {
        for (const char ch : NavmarkItems::kTextBoxLabels[i]) {
            arrayLabels[i].push_back(static_cast<OLECHAR>(ch));
        }
    }
    return arrayLabels;
}

constexpr WideStringView kCheckBoxPrefix = OLESTR("cb_");
constexpr WideStringView kRadioButtonPrefix = OLESTR("rb_");

static_assert(static_cast<int>(NavmarkItems::FieldKind::Button) ==
              static_cast<int>(LinkKindEnum::Button));
static_assert(static_cast<int>(NavmarkItems::FieldKind::TextBox) ==
              static_cast<int>(LinkKindEnum::TextBox));
static_assert(static_cast<int>(NavmarkItems::FieldKind::CheckBox) ==
              static_cast<int>(LinkKindEnum::CheckBox));
static_assert(static_cast<int>(NavmarkItems::FieldKind::RadioButton) ==
              static_cast<int>(LinkKindEnum::RadioButton));
static_assert(static_cast<int>(NavmarkItems::FieldKind::Image) ==
              static_cast<int>(LinkKindEnum::Image));
static_assert(static_cast<int>(NavmarkItems::FieldKind::ComboBox) ==
              static_cast<int>(LinkKindEnum::ComboBox));

} // namespace

const std::array<WideString, 13> NavmarkCpp::m_arrayTextBoxValues = MakeTextBoxLabels();
const int NavmarkCpp::m_nArrayTextBoxValuesLength = 13;

// The form's own step comes after those of its entries: a form with 4 entries takes 5 steps, an
// unreadable one takes 1.
void NavmarkCpp::AddForms(IHTMLElementCollection* pForms, int nDoc) {
    const LONG nForms = ReadLength(pForms);
    for (LONG iForm = 0; iForm < nForms; ++iForm) {
        CollectForm(pForms, iForm, nDoc);
        PerformProgressStep();
    }
}

// One form: every entry of its all-collection takes a progress step, and its input fields and
// drop-down lists become items.
void NavmarkCpp::CollectForm(IHTMLElementCollection* pForms, LONG nFormIndex, int nDoc) {
    const ComPtr<IDispatch> pFormItem = FetchItem(pForms, nFormIndex);
    const ComPtr<IHTMLElement> pFormElement =
        QueryAs<IHTMLElement>(pFormItem.Get(), IID_IHTMLElement);
    if (!pFormElement) {
        return;
    }
    // Cleared for every form, so the limit of one radio button applies per form, whatever groups
    // its buttons belong to.
    m_bRadioButtonAdded = false;
    ComPtr<IDispatch> pAllDispatch;
    if (!Obtained(pFormElement->get_all(pAllDispatch.Put()), pAllDispatch)) {
        return;
    }
    const ComPtr<IHTMLElementCollection> pAll =
        QueryAs<IHTMLElementCollection>(pAllDispatch.Get(), IID_IHTMLElementCollection);
    if (!pAll) {
        return;
    }
    const LONG nElements = ReadLength(pAll.Get());
    for (LONG iElem = 0; iElem < nElements; ++iElem) {
        // The position counts every entry, not just fields: an input that follows one other
        // element gets sub-index 1.
        CollectFormElement(pAll.Get(), iElem, nDoc, static_cast<int>(nFormIndex));
        PerformProgressStep();
    }
}

void NavmarkCpp::CollectFormElement(IHTMLElementCollection* pAll, LONG nElementIndex, int nDoc,
                                    int nFormIndex) {
    const ComPtr<IDispatch> pItem = FetchItem(pAll, nElementIndex);
    if (!pItem) {
        return;
    }
    const int nSubIndex = static_cast<int>(nElementIndex);
    // The two queries are independent; an entry that offers neither interface adds no item.
    if (const auto pInput = QueryAs<IHTMLInputElement>(pItem.Get(), IID_IHTMLInputElement)) {
        AddInputElement(pInput.Get(), nDoc, nFormIndex, nSubIndex);
    }
    if (const auto pSelect = QueryAs<IHTMLSelectElement>(pItem.Get(), IID_IHTMLSelectElement)) {
        AddSelectElement(pSelect.Get(), nDoc, nFormIndex, nSubIndex);
    }
}

void NavmarkCpp::AddInputElement(IHTMLInputElement* pInput, int nDoc, int nFormIndex,
                                 int nFormElementIndex) {
    OwnedBstr bstrType;
    if (!Obtained(pInput->get_type(bstrType.Put()), bstrType)) {
        return;
    }
    // Exact, case-sensitive comparisons over the whole string, in the table's order.
    switch (NavmarkItems::ClassicInputKind(bstrType.View())) {
    case NavmarkItems::FieldKind::TextBox:
        AddTextBox(pInput, nDoc, nFormIndex, nFormElementIndex);
        break;
    case NavmarkItems::FieldKind::Button: {
        OwnedBstr bstrValue;
        if (Obtained(pInput->get_value(bstrValue.Put()), bstrValue)) {
            AddLinkInfo(LinkKindEnum::Button, bstrValue.View(), nDoc, nFormIndex,
                        nFormElementIndex);
        }
        break;
    }
    case NavmarkItems::FieldKind::CheckBox: {
        OwnedBstr bstrValue;
        if (Obtained(pInput->get_value(bstrValue.Put()), bstrValue)) {
            AddJoinedLinkInfo(LinkKindEnum::CheckBox, kCheckBoxPrefix, bstrValue.View(), nDoc,
                              nFormIndex, nFormElementIndex);
        }
        break;
    }
    case NavmarkItems::FieldKind::RadioButton: {
        // The value is read in every case; only the first radio button of a form with a value
        // becomes an item.
        OwnedBstr bstrValue;
        if (Obtained(pInput->get_value(bstrValue.Put()), bstrValue) && !m_bRadioButtonAdded) {
            m_bRadioButtonAdded = true;
            AddJoinedLinkInfo(LinkKindEnum::RadioButton, kRadioButtonPrefix, bstrValue.View(), nDoc,
                              nFormIndex, nFormElementIndex);
        }
        break;
    }
    case NavmarkItems::FieldKind::Image: {
        OwnedBstr bstrAlt;
        if (Obtained(pInput->get_alt(bstrAlt.Put()), bstrAlt)) {
            AddLinkInfo(LinkKindEnum::Image, bstrAlt.View(), nDoc, nFormIndex, nFormElementIndex);
        }
        break;
    }
    case NavmarkItems::FieldKind::ComboBox:
    case NavmarkItems::FieldKind::None:
        break;
    }
}

// A text box with a value is recorded with it; one without receives the next label, which is
// written into the field before the item is recorded, so subscribers find it there.
void NavmarkCpp::AddTextBox(IHTMLInputElement* pInput, int nDoc, int nFormIndex,
                            int nFormElementIndex) {
    OwnedBstr bstrValue;
    if (Obtained(pInput->get_value(bstrValue.Put()), bstrValue)) {
        AddLinkInfo(LinkKindEnum::TextBox, bstrValue.View(), nDoc, nFormIndex, nFormElementIndex);
        return;
    }
    const WideString& wstrLabel =
        m_arrayTextBoxValues[static_cast<std::size_t>(m_nTextBoxValueIndex)];
    const OwnedBstr bstrLabel = OwnedBstr::Alloc(WideStringView(wstrLabel));
    if (bstrLabel) {
        // The status of the write is not examined: the label is the item's text either way.
        pInput->put_value(bstrLabel.Get());
    }
    m_nTextBoxValueIndex = (m_nTextBoxValueIndex + 1) % m_nArrayTextBoxValuesLength;
    AddLinkInfo(LinkKindEnum::TextBox, wstrLabel, nDoc, nFormIndex, nFormElementIndex);
}

void NavmarkCpp::AddSelectElement(IHTMLSelectElement* pSelect, int nDoc, int nFormIndex,
                                  int nFormElementIndex) {
    const LONG nOptions = ReadLength(pSelect);
    // The display text of the last selected option; each later selected option replaces it.
    OwnedBstr bstrHeld;
    for (LONG i = 0; i < nOptions; ++i) {
        const ComPtr<IDispatch> pItem = FetchItem(pSelect, i);
        const ComPtr<IHTMLOptionElement> pOption =
            QueryAs<IHTMLOptionElement>(pItem.Get(), IID_IHTMLOptionElement);
        // Entries of the list that are not options are passed over.
        if (!pOption) {
            continue;
        }
        VARIANT_BOOL bSelected = VARIANT_FALSE;
        if (FAILED(pOption->get_selected(&bSelected)) || bSelected == 0) {
            continue;
        }
        OwnedBstr bstrText;
        if (!Obtained(pOption->get_text(bstrText.Put()), bstrText)) {
            bstrText.Reset();
        }
        // A selected option without readable text also replaces what was held: "Red" followed by
        // such an option leaves nothing, and the list adds no item.
        bstrHeld = std::move(bstrText);
    }
    // Also empty when no option is selected.
    if (bstrHeld) {
        AddLinkInfo(LinkKindEnum::ComboBox, bstrHeld.View(), nDoc, nFormIndex, nFormElementIndex);
    }
}
