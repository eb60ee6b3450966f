// The changes the markup limits make to a document's markup.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace NavmarkBrowser::Markup {

// The few changes the limits make to a document's markup: parts of the source left out and
// text put in; unchanged markup is moved back as it came. The changes may
// come out of order within a tag (its surplus attributes are left out while it is read, before
// an end tag is put in front of it or the whole tag is left out), so they are applied in the
// order of their places when the markup is finished; text put in where the source is left out
// as well stays, and overlapping parts left out count once.
class MarkupEdit {
public:
    explicit MarkupEdit(std::string strSource) : m_strSource(std::move(strSource)) {}

    const std::string& Source() const { return m_strSource; }
    void Remove(std::size_t nFrom, std::size_t nTo) { m_vecEdits.push_back({nFrom, nTo, {}}); }
    void Insert(std::size_t nAt, std::string_view strText) {
        m_vecEdits.push_back({nAt, nAt, std::string(strText)});
    }
    std::string Finish() &&;

private:
    // The source from nFrom up to nTo replaced by strText.
    struct Edit {
        std::size_t nFrom;
        std::size_t nTo;
        std::string strText;
    };

    std::string m_strSource;
    std::vector<Edit> m_vecEdits;
};

} // namespace NavmarkBrowser::Markup
