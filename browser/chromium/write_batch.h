// The writes to one world of the page gathered into one evaluation, in the order they were
// made: expressions, and values written into fields, a run of which for one document goes to
// the page as data in one call (a script of one statement per value would make the page
// compile a statement per field). Each failure is kept, and the first line of each is thrown
// together at the end, so that a failed write stops no other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NavmarkChromium {

class WriteBatch {
public:
    explicit WriteBatch(int nWorld) : m_nWorld(nWorld) {}

    int World() const noexcept { return m_nWorld; }

    // Each returns the characters it added to the batch.
    std::size_t AddExpression(std::string_view strExpression);
    // Sets the value of element nId of the document kept under nKey; fails in the page when
    // the field is gone.
    std::size_t AddValueWrite(std::int64_t nKey, std::int64_t nId, std::string_view strUtf8Value);

    // The evaluation: a lone expression as it is, else every step in its own guard.
    std::string Script() const;

private:
    struct Step {
        // An expression; or, with optWriteKey, the values of a run of writes to that
        // document's fields, as [id, "value"] entries joined by commas.
        std::string strText;
        std::optional<std::int64_t> optWriteKey;
    };

    int m_nWorld;
    std::vector<Step> m_vecSteps;
    std::size_t m_nSize = 0;
};

} // namespace NavmarkChromium
