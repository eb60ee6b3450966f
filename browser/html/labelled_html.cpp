/*
 * Splices new value attributes into a document's source text, so the markup around them stays as
 * it was. The inputs first yield a list of replacements by position, and one forward pass then
 * copies the gaps between them and the new texts.
 */
#include "browser/html/labelled_html.h"

#include "browser/text/utf_text.h"

#include <algorithm>
#include <stdexcept>

namespace NavmarkBrowser {

namespace {

// Enough for a value in double quotes. Without the first case, a value typed as "&lt;" would read
// back as "<".
std::string AttributeText(std::string_view strValue) {
    std::string strEscaped;
    for (const char ch : strValue) {
        switch (ch) {
        case '&':
            strEscaped += "&amp;";
            break;
        case '"':
            strEscaped += "&quot;";
            break;
        default:
            strEscaped += ch;
        }
    }
    return strEscaped;
}

// Replaces the source bytes from nBegin up to, not including, nEnd; an empty range inserts.
struct Edit {
    std::size_t nBegin;
    std::size_t nEnd;
    std::string strText;
};

} // namespace

std::string HtmlWithCurrentValues(const LoadedDocument& document) {
    if (!document.pSource) {
        throw std::logic_error("the document was not read from a file");
    }
    const std::string& strSource = *document.pSource;
    std::vector<Edit> vecEdits;
    for (const InputSource& input : document.vecInputs) {
        const ModelText& optValue = input.pInput->optValue;
        if (!optValue || optValue == input.optInitialValue) {
            continue;
        }
        std::string strAttribute =
            "value=\"" + AttributeText(NavmarkText::Utf8FromWide(*optValue)) + "\"";
        if (input.nReplaceBegin == input.nReplaceEnd) {
            strAttribute = " " + strAttribute; // inserted after the tag name
        }
        vecEdits.push_back({input.nReplaceBegin, input.nReplaceEnd, std::move(strAttribute)});
    }
    // The pass below only moves forward, so the edits must be in order and must not overlap, or
    // edit.nBegin - nAt would wrap around.
    std::sort(vecEdits.begin(), vecEdits.end(),
              [](const Edit& a, const Edit& b) { return a.nBegin < b.nBegin; });

    std::string strHtml = "\xEF\xBB\xBF";
    strHtml.reserve(strSource.size() + 3 + vecEdits.size() * 24);
    std::size_t nAt = 0;
    for (const Edit& edit : vecEdits) {
        strHtml.append(strSource, nAt, edit.nBegin - nAt);
        strHtml += edit.strText;
        nAt = edit.nEnd;
    }
    strHtml.append(strSource, nAt, std::string::npos);
    return strHtml;
}

} // namespace NavmarkBrowser
