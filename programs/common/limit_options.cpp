#include "programs/common/limit_options.h"

#include <string>

namespace NavmarkCli {

namespace {

void AddLimit(CLI::App& app, const CLI::Validator& range, const std::string& strName,
              std::size_t& nLimit, const std::string& strWhat) {
    app.add_option(strName, nLimit, strWhat + " (default: " + std::to_string(nLimit) + ")")
        ->check(range)
        ->type_name("N");
}

} // namespace

void AddLimitOptions(CLI::App& app, NavmarkBrowser::LoadLimits& limits) {
    // Made once and copied into each option: making a range writes its description through a
    // string stream, which costs about half as much again as adding the option.
    const CLI::Range range(std::size_t{1}, std::size_t{1} << 40);
    AddLimit(app, range, "--max-documents", limits.nMaxDocuments,
             "the documents a page may hold; further frames show nothing");
    AddLimit(app, range, "--max-frame-depth", limits.nMaxFrameDepth,
             "how deep frames may nest; deeper frames show nothing");
    AddLimit(app, range, "--max-nesting", limits.nMaxNesting,
             "how deep elements may nest; deeper ones are placed beside their parent");
    AddLimit(app, range, "--max-attributes", limits.nMaxAttributes,
             "the attributes kept per element");
    AddLimit(app, range, "--max-nested-forms", limits.nMaxNestedForms,
             "the forms open inside one another; further form start tags are left out");
    AddLimit(app, range, "--max-file-bytes", limits.nMaxFileBytes,
             "the bytes a file may hold; a larger one is not read");
    AddLimit(app, range, "--max-page-bytes", limits.nMaxPageBytes,
             "the bytes all the files of a page may hold; further frames show nothing");
    AddLimit(app, range, "--max-memory-bytes", limits.nMaxMemoryBytes,
             "the memory the loaded page may hold (its documents' sources and models, and the "
             "parser's tree of the one being parsed); further frames show nothing");
}

} // namespace NavmarkCli
