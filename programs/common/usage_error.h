// What the command lines of both programs share: the error for a line that cannot be used, and
// the plain whole numbers their options take.
#pragma once

#include <stdexcept>
#include <string>

namespace NavmarkCli {

// A command line that cannot be used; the message is one line without the program's name.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// strValue as a plain decimal number from nLeast to nMost: digits only, no sign, blank or base
// prefix. Throws UsageError naming pszOption.
int WholeNumber(const char* pszOption, const std::string& strValue, int nLeast, int nMost);

} // namespace NavmarkCli
