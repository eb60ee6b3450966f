// A request that the session cannot carry out: a short code for programs and a one-line
// message for people.
#pragma once

#include <stdexcept>
#include <string>

namespace NavmarkShell {

class ShellError : public std::runtime_error {
public:
    ShellError(std::string strCode, const std::string& strMessage)
        : std::runtime_error(strMessage), m_strCode(std::move(strCode)) {}

    const std::string& Code() const noexcept { return m_strCode; }

private:
    std::string m_strCode;
};

} // namespace NavmarkShell
