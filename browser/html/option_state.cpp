/*
 * Turns a parsed select element into a flat list of its options, with their display text and
 * initial selection. SelectOptions gathers the options in tree order, has OptionText build each
 * label, and then settles the selection for single-choice lists from the attributes. Each entry
 * keeps a pointer to its Gumbo node, so the parse tree must outlive the returned vector.
 */
#include "browser/html/option_state.h"

#include "browser/html/parsed_html.h"
#include "browser/text/utf_text.h"

#include <charconv>
#include <string>

namespace NavmarkBrowser {

namespace {

// Only the direct parent is checked, which is enough for SelectOptions because it takes options
// from no deeper than one optgroup.
bool IsDisabled(const GumboNode& option) {
    if (HasAttribute(option, "disabled")) {
        return true;
    }
    const GumboNode* pParent = option.parent;
    return pParent != nullptr && IsElement(*pParent, GUMBO_TAG_OPTGROUP) &&
           HasAttribute(*pParent, "disabled");
}

// The number of rows the list shows: its size attribute when that is a whole number above
// zero, else 1 (4 for a multiple-choice list).
unsigned long DisplaySize(const GumboNode& select, bool bMultiple) {
    const unsigned long nDefault = bMultiple ? 4 : 1;
    const std::optional<std::string> optSize = AttributeValue(select, "size");
    if (!optSize) {
        return nDefault;
    }
    const std::string_view strSize = TrimAsciiWhitespace(*optSize);
    std::string_view strDigits = strSize;
    // std::from_chars accepts no leading plus sign, so one is removed here: "+3" gives 3, while
    // "++3" fails and yields the default.
    if (!strDigits.empty() && strDigits.front() == '+') {
        strDigits.remove_prefix(1);
    }
    unsigned long nSize = 0;
    const auto result =
        std::from_chars(strDigits.data(), strDigits.data() + strDigits.size(), nSize);
    // Overflow, a minus sign and empty input all set an error code and fall back to the default.
    // Trailing characters do not, so "4px" gives 4.
    if (result.ec != std::errc() || result.ptr == strDigits.data() || nSize == 0) {
        return nDefault;
    }
    return nSize;
}

// The text of every text node below node, in tree order, leaving out scripts.
void AppendText(const GumboNode& node, std::string& strText) {
    ForEachNodeBelow(node, [&](const GumboNode& child) {
        if (child.type == GUMBO_NODE_TEXT || child.type == GUMBO_NODE_WHITESPACE ||
            child.type == GUMBO_NODE_CDATA) {
            strText += RestoreShielded(child.v.text.text);
        }
        return IsElement(child, GUMBO_TAG_SCRIPT) ? Descend::Over : Descend::Into;
    });
}

} // namespace

WideString OptionText(const GumboNode& option) {
    std::string strRaw;
    AppendText(option, strRaw);
    std::string strText;
    bool bSpace = false;
    // Whitespace is held back until another character follows, so a run becomes one space: "a \n
    // b" gives "a b".
    for (const char ch : TrimAsciiWhitespace(strRaw)) {
        if (IsAsciiWhitespace(ch)) {
            bSpace = true;
            continue;
        }
        if (bSpace) {
            strText += ' ';
            bSpace = false;
        }
        strText += ch;
    }
    return NavmarkText::WideFromUtf8(strText);
}

std::vector<OptionState> SelectOptions(const GumboNode& select) {
    std::vector<OptionState> vecOptions;
    const auto addOption = [&](const GumboNode& option) {
        vecOptions.push_back({&option, OptionText(option), HasAttribute(option, "selected")});
    };
    const GumboVector& children = ChildrenOf(select);
    for (unsigned int i = 0; i < children.length; ++i) {
        const GumboNode& child = ChildAt(children, i);
        if (IsElement(child, GUMBO_TAG_OPTION)) {
            addOption(child);
        } else if (IsElement(child, GUMBO_TAG_OPTGROUP)) {
            const GumboVector& groupChildren = ChildrenOf(child);
            for (unsigned int j = 0; j < groupChildren.length; ++j) {
                if (IsElement(ChildAt(groupChildren, j), GUMBO_TAG_OPTION)) {
                    addOption(ChildAt(groupChildren, j));
                }
            }
        }
    }

    const bool bMultiple = HasAttribute(select, "multiple");
    if (bMultiple) {
        return vecOptions;
    }
    // The last option marked selected wins, even if disabled; earlier marks are cleared. The
    // pointer into the vector stays valid because nothing is added from here on.
    OptionState* pLastSelected = nullptr;
    for (OptionState& option : vecOptions) {
        if (option.bSelected) {
            if (pLastSelected != nullptr) {
                pLastSelected->bSelected = false;
            }
            pLastSelected = &option;
        }
    }
    // A one-row list without a marked option selects its first enabled one. If all are disabled,
    // or the list shows more rows, nothing is selected.
    if (pLastSelected == nullptr && DisplaySize(select, bMultiple) == 1) {
        for (OptionState& option : vecOptions) {
            if (!IsDisabled(*option.pOption)) {
                option.bSelected = true;
                break;
            }
        }
    }
    return vecOptions;
}

} // namespace NavmarkBrowser
