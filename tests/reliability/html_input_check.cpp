#include "tests/reliability/html_input_check.h"

#include "browser/html/site_loader.h"
#include "browser/markup/markup_limits.h"
#include "tests/reliability/sweep.h"
#include "tests/support/parsed_tree_depth.h"

#include <map>

namespace NavmarkReliability {

namespace {

using NavmarkBrowser::FileRead;

const std::filesystem::path g_pathRoot = "/site";

// The input's files, in memory: a root folder and the files in it.
class InputFiles final : public NavmarkBrowser::FileSource {
public:
    // Splits at each separator: "A", separator, "B" gives index.html with "A" and 1.html with "B".
    // The last allowed file does not look for a separator and takes all that remains, so further
    // separators stay in its text. Empty input still gives one empty index.html.
    InputFiles(const std::uint8_t* pData, std::size_t nSize) {
        std::string_view strRest(reinterpret_cast<const char*>(pData), nSize);
        for (std::size_t nFile = 0; nFile < g_nMaxHtmlFiles; ++nFile) {
            const std::size_t nEnd = nFile + 1 < g_nMaxHtmlFiles
                                         ? strRest.find(g_strHtmlFileSeparator)
                                         : std::string_view::npos;
            m_mapFiles[PathOf(nFile)] = std::string(strRest.substr(0, nEnd));
            if (nEnd == std::string_view::npos) {
                break;
            }
            strRest.remove_prefix(nEnd + g_strHtmlFileSeparator.size());
        }
    }

    static std::filesystem::path PathOf(std::size_t nFile) {
        return g_pathRoot /
               (nFile == 0 ? std::string("index.html") : std::to_string(nFile) + ".html");
    }

    // Resolves by text alone: "/site/x/../1.html" becomes "/site/1.html" and is found if the input
    // has a second file, while a path that leads out of the root matches no key and gives nothing.
    std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path) override {
        const auto pathNormal = path.lexically_normal();
        if (pathNormal == g_pathRoot || m_mapFiles.count(pathNormal) != 0) {
            return pathNormal;
        }
        return std::nullopt;
    }
    bool IsFolder(const std::filesystem::path& path) override {
        return path.lexically_normal() == g_pathRoot;
    }
    FileRead Read(const std::filesystem::path& path) override {
        const auto it = m_mapFiles.find(path.lexically_normal());
        if (it == m_mapFiles.end()) {
            return FileRead{std::nullopt, "No such file or directory", true};
        }
        return FileRead{it->second, "", false};
    }

    const std::map<std::filesystem::path, std::string>& Files() const { return m_mapFiles; }

private:
    std::map<std::filesystem::path, std::string> m_mapFiles;
};

// The loader's limits for a checked input: the usual ones but for the documents a page may hold
// and their bytes in all, here the largest input the HTML fuzzer makes. A checked scan
// records every browser call with its object, and an input of a few hundred kilobytes whose
// frames show its files up to the usual 1 000 times makes a page of millions of items; within
// these bounds a check stays well inside the fuzzers' time and memory, and the inputs that reach
// past the limits still do.
NavmarkBrowser::LoadLimits CheckedLimits() {
    NavmarkBrowser::LoadLimits limits;
    limits.nMaxDocuments = 64;
    limits.nMaxPageBytes = std::size_t{256} << 10;
    return limits;
}

// The parser's tree of each file, kept within the loader's nesting limit, is no deeper than
// that limit allows, however the markup nests.
void CheckParsedDepth(const InputFiles& files, std::vector<std::string>& vecProblems) {
    const NavmarkBrowser::LoadLimits limits = CheckedLimits();
    for (const auto& [path, strHtml] : files.Files()) {
        auto limited = NavmarkBrowser::LimitMarkup(strHtml, limits);
        const NavmarkBrowser::ParsedHtml html(std::move(limited.strHtml));
        const std::size_t nDepth = NavmarkTestSupport::ParsedTreeDepth(html);
        if (nDepth > NavmarkTestSupport::MaxParsedDepth(limits.nMaxNesting)) {
            vecProblems.push_back(path.string() + " parses " + std::to_string(nDepth) +
                                  " deep within the nesting limit of " +
                                  std::to_string(limits.nMaxNesting));
        }
    }
}

} // namespace

std::vector<std::string> CheckHtmlInput(const std::uint8_t* pData, std::size_t nSize,
                                        const ScannerFactory& makeScanner) {
    InputFiles files(pData, nSize);
    NavmarkBrowser::LoadOptions options;
    options.pathRoot = g_pathRoot;
    options.pFiles = &files;
    options.limits = CheckedLimits();
    std::optional<NavmarkBrowser::LoadedSite> optSite;
    try {
        optSite.emplace(NavmarkBrowser::LoadSite(InputFiles::PathOf(0), options));
    } catch (const NavmarkBrowser::LoadError&) {
        return {}; // not a page: nothing to scan
    }
    NavmarkBrowser::LoadedSite& site = *optSite;

    PageSource source;
    source.strName = "loaded page";
    source.nMaxItems = site.ProgressSteps();
    source.bWithBrowser = true;
    const auto pScanner = makeScanner();
    ScanVerdict verdict = CheckedScan(site.page, source, *pScanner, ScanPlan{});
    std::vector<std::string> vecProblems = std::move(verdict.vecProblems);
    CheckParsedDepth(files, vecProblems);
    if (verdict.model.nDocuments != static_cast<int>(site.vecDocuments.size())) {
        vecProblems.push_back("the scan enters " + std::to_string(verdict.model.nDocuments) +
                              " documents, the loader lists " +
                              std::to_string(site.vecDocuments.size()));
    }
    if (verdict.model.nSteps != static_cast<std::uint64_t>(source.nMaxItems)) {
        vecProblems.push_back("the scan takes " + std::to_string(verdict.model.nSteps) +
                              " progress steps, the loader counts " +
                              std::to_string(source.nMaxItems));
    }
    return vecProblems;
}

} // namespace NavmarkReliability
