/*
 * Reads an option's value as a bounded whole number, refusing anything but digits before the
 * arithmetic starts.
 */
#include "programs/common/usage_error.h"

namespace NavmarkCli {

int WholeNumber(const char* pszOption, const std::string& strValue, int nLeast, int nMost) {
    if (strValue.empty() || strValue.find_first_not_of("0123456789") != std::string::npos) {
        throw UsageError(std::string(pszOption) + ": \"" + strValue +
                         "\" is not a whole number of " + std::to_string(nLeast) + " or more");
    }
    long long nValue = 0;
    for (const char ch : strValue) {
        nValue = nValue * 10 + (ch - '0');
        // Tested after each digit, so that nValue cannot overflow however long the text is: with
        // nMost 100, "1000000" already stops at 1000.
        if (nValue > nMost) {
            throw UsageError(std::string(pszOption) + ": \"" + strValue + "\" is larger than " +
                             std::to_string(nMost));
        }
    }
    if (nValue < nLeast) {
        throw UsageError(std::string(pszOption) + ": \"" + strValue +
                         "\" is not a whole number of " + std::to_string(nLeast) + " or more");
    }
    return static_cast<int>(nValue);
}

} // namespace NavmarkCli
