// The HTML loader's memory against the parser's: a page of the size under test, as one file,
// loaded by the loader and parsed by gumbo alone. The parser's tree is the floor: the loader
// must hold the tree while it models the document. Reported per byte of markup: the parser's
// tree, the loader's peak (the tree, and what the loader allocates beside it), what the
// loaded page goes on holding, and how much of that the loader's memory limit counts.
#include "bench/allocation_meter.h"
#include "bench/cli/page_markup.h"
#include "bench/measurement.h"
#include "browser/html/model_footprint.h"
#include "browser/html/parser_memory.h"
#include "browser/html/site_loader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace NavmarkBench {

namespace {

namespace fs = std::filesystem;

// The page of nItems items written to a file of a folder of its own, removed with the object.
class MarkupFile {
public:
    explicit MarkupFile(std::int64_t nItems) {
        std::string strFolder = (fs::temp_directory_path() / "navmark-loader-XXXXXX").string();
        if (::mkdtemp(strFolder.data()) == nullptr) {
            throw std::runtime_error("cannot create a folder for the benchmark's page");
        }
        m_pathFolder = strFolder;
        std::ostringstream markup;
        WritePageMarkup(markup, nItems);
        m_strMarkup = std::move(markup).str();
        std::ofstream(Path(), std::ios::binary) << m_strMarkup;
    }
    MarkupFile(const MarkupFile&) = delete;
    MarkupFile& operator=(const MarkupFile&) = delete;
    ~MarkupFile() {
        std::error_code error;
        fs::remove_all(m_pathFolder, error);
    }

    fs::path Path() const { return m_pathFolder / "page.html"; }
    const std::string& Markup() const { return m_strMarkup; }

private:
    fs::path m_pathFolder;
    std::string m_strMarkup;
};

// The bytes of gumbo's tree of the markup, allocated as the loader has it allocated.
std::size_t ParserTreeBytes(const std::string& strMarkup) {
    NavmarkBrowser::ParserMemory memory;
    GumboOutput* pOutput = memory.Parse(memory.Options(), strMarkup.data(), strMarkup.size());
    if (pOutput == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t nBytes = memory.BytesHeld();
    memory.FreeAll();
    return nBytes;
}

void LoaderMemory(benchmark::State& state) {
    const MarkupFile file(state.range(0));
    const std::size_t nTreeBytes = ParserTreeBytes(file.Markup());
    NavmarkBrowser::LoadOptions options;
    options.limits.nMaxFileBytes = options.limits.nMaxPageBytes = std::size_t{1} << 40;
    options.limits.nMaxMemoryBytes = std::size_t{1} << 40;
    long long nPeak = 0;
    long long nHeld = 0;
    std::size_t nCounted = 0;
    for (auto _ : state) {
        const AllocationMeter meter;
        double dSeconds = 0.0;
        {
            NavmarkBrowser::LoadedSite site;
            dSeconds = Seconds([&] { site = NavmarkBrowser::LoadSite(file.Path(), options); });
            nHeld = meter.InUse();
            // What the loader counts against its memory limit for each document it holds.
            nCounted = 0;
            for (const NavmarkBrowser::LoadedDocument& document : site.vecDocuments) {
                nCounted += NavmarkBrowser::ModelFootprint(*document.pDocument) +
                            (document.pSource ? document.pSource->capacity() : 0) +
                            document.vecInputs.capacity() * sizeof(NavmarkBrowser::InputSource);
            }
        }
        nPeak = meter.Peak();
        state.SetIterationTime(dSeconds);
    }
    const auto dMarkup = static_cast<double>(file.Markup().size());
    const auto dTree = static_cast<double>(nTreeBytes);
    // The tree is allocated beside operator new's blocks and lives while the model is built,
    // when those are near their peak: the two added are the loader's peak.
    const double dLoaderPeak = dTree + static_cast<double>(nPeak);
    state.counters["markup_bytes"] = dMarkup;
    state.counters["parser_per_byte"] = dTree / dMarkup;
    state.counters["loader_peak_per_byte"] = dLoaderPeak / dMarkup;
    state.counters["loader_held_per_byte"] = static_cast<double>(nHeld) / dMarkup;
    state.counters["peak_x_parser"] = dLoaderPeak / dTree;
    state.counters["counted_x_held"] = static_cast<double>(nCounted) / static_cast<double>(nHeld);
}

} // namespace

std::vector<Family> LoaderFamilies() {
    return {{.strName = "loader_memory", .pfnRun = LoaderMemory, .nMinItems = 1000}};
}

} // namespace NavmarkBench
