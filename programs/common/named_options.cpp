/*
 * Sorts the words into names once, in the constructor; Names then searches that list unless every
 * option counts as named.
 */
#include "programs/common/named_options.h"

#include <algorithm>

namespace NavmarkCli {

NamedOptions::NamedOptions(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view strWord = argv[i];
        if (strWord.starts_with("--")) {
            // Without "=" find gives npos and substr keeps the whole word; "--max-items=5" becomes
            // "--max-items".
            const std::string_view strName = strWord.substr(0, strWord.find('='));
            if (strName == "--help") {
                m_bAll = true;
            }
            m_vecNames.push_back(strName);
        } else if (strWord.starts_with('-')) {
            // A value such as -5 lands here too, which only means that more options are declared.
            m_bAll = true;
        }
    }
}

bool NamedOptions::Names(std::string_view strOption) const {
    return m_bAll || std::find(m_vecNames.begin(), m_vecNames.end(), strOption) != m_vecNames.end();
}

} // namespace NavmarkCli
