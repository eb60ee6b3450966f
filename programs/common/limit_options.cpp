#include "programs/common/limit_options.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace NavmarkCli {

namespace {

// The limits in their order: the option's name, the limit it sets, what it bounds.
struct LimitOption {
    const char* pszName;
    std::size_t NavmarkBrowser::LoadLimits::*pnLimit;
    const char* pszWhat;
};

constexpr LimitOption kLimitOptions[] = {
    {"--max-documents", &NavmarkBrowser::LoadLimits::nMaxDocuments,
     "the documents a page may hold; further frames show nothing"},
    {"--max-frame-depth", &NavmarkBrowser::LoadLimits::nMaxFrameDepth,
     "how deep frames may nest; deeper frames show nothing"},
    {"--max-nesting", &NavmarkBrowser::LoadLimits::nMaxNesting,
     "how deep elements may nest; deeper ones are placed beside their parent"},
    {"--max-attributes", &NavmarkBrowser::LoadLimits::nMaxAttributes,
     "the attributes kept per element"},
    {"--max-nested-forms", &NavmarkBrowser::LoadLimits::nMaxNestedForms,
     "the forms open inside one another; further form start tags are left out"},
    {"--max-file-bytes", &NavmarkBrowser::LoadLimits::nMaxFileBytes,
     "the bytes a file may hold; a larger one is not read"},
    {"--max-page-bytes", &NavmarkBrowser::LoadLimits::nMaxPageBytes,
     "the bytes all the files of a page may hold; further frames show nothing"},
    {"--max-memory-bytes", &NavmarkBrowser::LoadLimits::nMaxMemoryBytes,
     "the memory the loaded page may hold (its documents' sources and models, and the "
     "parser's tree of the one being parsed); further frames show nothing"},
};

void AddLimit(CLI::App& app, const CLI::Validator& range, const std::string& strName,
              std::size_t& nLimit, const std::string& strWhat) {
    app.add_option(strName, nLimit, strWhat + " (default: " + std::to_string(nLimit) + ")")
        ->check(range)
        ->type_name("N");
}

} // namespace

void AddLimitOptions(CLI::App& app, const NamedOptions& named, NavmarkBrowser::LoadLimits& limits) {
    // Made once, when a limit is named, and copied into each option: making a range writes its
    // description through a string stream, which costs about half as much again as adding the
    // option.
    std::optional<CLI::Range> optRange;
    for (const LimitOption& option : kLimitOptions) {
        if (!named.Names(option.pszName)) {
            continue;
        }
        if (!optRange) {
            optRange.emplace(std::size_t{1}, std::size_t{1} << 40);
        }
        AddLimit(app, *optRange, option.pszName, limits.*option.pnLimit, option.pszWhat);
    }
}

} // namespace NavmarkCli
