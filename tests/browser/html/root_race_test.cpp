// A frame file swapped for a symbolic link to a file outside the root while pages load: the
// loader never reads the outside file, however the swap falls between its check and its open.
#include "browser/html/site_loader.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// A fresh folder under the temporary folder, removed with what it holds.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "navmark-race-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_path = strTemplate;
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void WriteFile(const std::filesystem::path& path, const std::string& strText) {
    std::ofstream(path, std::ios::binary) << strText;
}

// How many loads race the swap: NAVMARK_ROOT_RACE_RUNS, or a number the suite runs quickly
// (scripts/root-race.sh runs many more).
int Runs() {
    const char* pszRuns = std::getenv("NAVMARK_ROOT_RACE_RUNS");
    return pszRuns != nullptr ? std::atoi(pszRuns) : 2000;
}

TEST(RootRaceTest, SwappedInLinkNeverReadsOutside) {
    const TemporaryFolder folder;
    const auto pathSite = folder.Path() / "site";
    const auto pathPrivate = folder.Path() / "private";
    std::filesystem::create_directories(pathSite);
    std::filesystem::create_directories(pathPrivate);
    WriteFile(pathPrivate / "secret.html", "<a href=x>SECRET</a>");
    WriteFile(pathSite / "page.html", "<iframe src=frame.html></iframe>");
    WriteFile(pathSite / "frame.html", "<a href=x>inside</a>");

    std::atomic<bool> bStop = false;
    std::thread swapper([&] {
        const auto pathFrame = pathSite / "frame.html";
        const auto pathNext = pathSite / "next.tmp";
        for (bool bLink = true; !bStop; bLink = !bLink) {
            std::error_code error;
            std::filesystem::remove(pathNext, error);
            if (bLink) {
                std::filesystem::create_symlink(pathPrivate / "secret.html", pathNext, error);
            } else {
                WriteFile(pathNext, "<a href=x>inside</a>");
            }
            std::filesystem::rename(pathNext, pathFrame, error);
        }
    });

    int nInside = 0;
    int nOutsideRead = 0;
    for (int i = 0; i < Runs(); ++i) {
        const auto site = NavmarkBrowser::LoadSite(pathSite / "page.html");
        for (const auto& document : site.vecDocuments) {
            if (document.pSource && document.pSource->find("SECRET") != std::string::npos) {
                ++nOutsideRead;
            }
            if (document.pSource && document.pSource->find("inside") != std::string::npos) {
                ++nInside;
            }
        }
    }
    bStop = true;
    swapper.join();
    EXPECT_EQ(nOutsideRead, 0);
    EXPECT_GT(nInside, 0); // the race ran: the frame was read while it was a file
}

} // namespace
