/*
 * Builds the edited markup in one forward pass over the source, taking the recorded edits sorted
 * by start.
 */
#include "browser/markup/markup_edit.h"

#include <algorithm>

namespace NavmarkBrowser::Markup {

std::string MarkupEdit::Finish() && {
    if (m_vecEdits.empty()) {
        return std::move(m_strSource);
    }
    // Stable: changes at one place keep the order they were made in.
    std::stable_sort(m_vecEdits.begin(), m_vecEdits.end(),
                     [](const Edit& a, const Edit& b) { return a.nFrom < b.nFrom; });
    std::string strResult;
    strResult.reserve(m_strSource.size() + m_strSource.size() / 8);
    std::size_t nCopied = 0;
    for (const Edit& edit : m_vecEdits) {
        if (edit.nFrom > nCopied) {
            strResult.append(m_strSource, nCopied, edit.nFrom - nCopied);
            nCopied = edit.nFrom;
        }
        strResult.append(edit.strText);
        // After removing 2 to 10, a nested 4 to 6 must leave this at 10, or 6 to 10 would be
        // copied back.
        nCopied = std::max(nCopied, edit.nTo);
    }
    // An nCopied equal to the source size appends nothing; a larger one would throw.
    strResult.append(m_strSource, nCopied);
    return strResult;
}

} // namespace NavmarkBrowser::Markup
