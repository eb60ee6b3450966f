// Helpers of the loader suites: pages from HTML strings, files held in memory that record
// every path the loader touches, and model texts as UTF-8.
#pragma once

#include "browser/html/site_loader.h"
#include "tests/support/case_name.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace NavmarkLoaderTest {

// Files in memory. Every path handed to RealPath or Read is recorded, so that a test shows
// what the loader looked at and opened.
class MemoryFiles final : public NavmarkBrowser::FileSource {
public:
    void Add(const std::string& strPath, std::string strBytes) {
        m_mapFiles[strPath] = std::move(strBytes);
    }
    // A symbolic link at strPath that leads to strTarget (an absolute path).
    void AddLink(const std::string& strPath, const std::string& strTarget) {
        m_mapLinks[strPath] = strTarget;
    }

    std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path) override;
    bool IsFolder(const std::filesystem::path& path) override;
    NavmarkBrowser::FileRead Read(const std::filesystem::path& path) override;

    const std::vector<std::string>& Looked() const { return m_vecLooked; }
    const std::vector<std::string>& Opened() const { return m_vecOpened; }

private:
    std::map<std::string, std::string> m_mapFiles;
    std::map<std::string, std::string> m_mapLinks;
    std::vector<std::string> m_vecLooked;
    std::vector<std::string> m_vecOpened;
};

// The page /site/page.html holding strHtml, loaded with /site as the root.
NavmarkBrowser::LoadedSite LoadPage(const std::string& strHtml);
NavmarkBrowser::LoadedSite LoadPage(MemoryFiles& files,
                                    const std::string& strPath = "/site/page.html",
                                    const std::string& strRoot = "/site");

// A model text as UTF-8, "<null>" when there is none.
std::string Text(const NavmarkBrowser::OptionalText& optText);
std::string Text(const WideString& wstr);

using NavmarkTestSupport::CaseName;

} // namespace NavmarkLoaderTest
