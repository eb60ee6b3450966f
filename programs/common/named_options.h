// The options that a command line names, so that a program declares to the option parser only
// those. Declaring an option costs the parser more than parsing a page of one paragraph, and an
// option that no word of the command line names changes nothing in the parse: the parser tells
// a word that looks like an option from a value by its form alone, not by the options declared.
#pragma once

#include <string_view>
#include <vector>

namespace NavmarkCli {

class NamedOptions {
public:
    // The words after the program's name. A word "--name" or "--name=value" names "--name".
    // A word of one leading dash (short options, which the parser may read as -h), and --help,
    // make every option named: the help then lists all of them, in their order.
    NamedOptions(int argc, const char* const* argv);

    // True when the command line names strOption ("--max-items"), or names every option.
    bool Names(std::string_view strOption) const;

private:
    std::vector<std::string_view> m_vecNames; // views into argv, which outlives the parse
    bool m_bAll = false;
};

// True when pOption, the parser's option (CLI::Option) or null when it was not declared, was
// given on the command line. A template, so that this header needs not the parser's.
template <class Option>
bool IsGiven(const Option* pOption) {
    return pOption != nullptr && pOption->count() > 0;
}

} // namespace NavmarkCli
