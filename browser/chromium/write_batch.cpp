#include "browser/chromium/write_batch.h"

#include "browser/chromium/page_script.h"

namespace NavmarkChromium {

std::size_t WriteBatch::AddExpression(std::string_view strExpression) {
    m_vecSteps.push_back(Step{std::string(strExpression), std::nullopt});
    m_nSize += strExpression.size();
    return strExpression.size();
}

std::size_t WriteBatch::AddValueWrite(std::int64_t nKey, std::int64_t nId,
                                      std::string_view strUtf8Value) {
    const bool bSameRun = !m_vecSteps.empty() && m_vecSteps.back().optWriteKey == nKey;
    std::string strEntry = bSameRun ? "," : "";
    strEntry += "[" + std::to_string(nId) + "," + PageScript::Quoted(strUtf8Value) + "]";
    if (bSameRun) {
        m_vecSteps.back().strText += strEntry;
    } else {
        m_vecSteps.push_back(Step{strEntry, nKey});
    }
    m_nSize += strEntry.size();
    return strEntry.size();
}

std::string WriteBatch::Script() const {
    if (m_vecSteps.size() == 1 && !m_vecSteps.front().optWriteKey) {
        return m_vecSteps.front().strText;
    }
    std::string str =
        "(() => { const f = [];\n"
        "const fail = (e) => { f.push(e instanceof Error ? e.message : String(e)); };\n";
    str.reserve(str.size() + m_nSize + 100 * m_vecSteps.size());
    for (const Step& step : m_vecSteps) {
        str += "try { ";
        if (step.optWriteKey) {
            str += PageScript::WriteValues(*step.optWriteKey, step.strText, "fail");
        } else {
            str += step.strText;
        }
        str += "; } catch (e) { fail(e); }\n";
    }
    str += "if (f.length) throw new Error(f.join('; ')); return 'true'; })()";
    return str;
}

} // namespace NavmarkChromium
