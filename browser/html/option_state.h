// The options of a drop-down list as the browser computes them: which ones, their text, and
// which are selected.
#pragma once

#include "com/wide_string.h"

#include <gumbo.h>
#include <vector>

namespace NavmarkBrowser {

struct OptionState {
    const GumboNode* pOption;
    WideString strText;
    bool bSelected;
};

// The list's options in tree order: its option children and those of its optgroup children.
// A single-choice list shown as one line with no selected option selects its first option
// that is not disabled; with several selected, only the last stays selected.
std::vector<OptionState> SelectOptions(const GumboNode& select);

// The option's text: its text content without scripts, white space stripped and collapsed.
WideString OptionText(const GumboNode& option);

} // namespace NavmarkBrowser
