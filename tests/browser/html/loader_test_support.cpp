/*
 * Serves the loader suites a small file system held in maps and loads pages from it. LoadPage
 * hands a MemoryFiles to the loader, which asks it for real paths and contents; both kinds of
 * request are logged in call order, even when they fail. Folders are not stored but follow from
 * the paths of the files.
 */
#include "loader_test_support.h"

#include "browser/text/utf_text.h"

namespace NavmarkLoaderTest {

std::optional<std::filesystem::path> MemoryFiles::RealPath(const std::filesystem::path& path) {
    m_vecLooked.push_back(path.string());
    std::string strPath = path.lexically_normal().string();
    // Follows links at the path or at any of its folders.
    for (const auto& [strLink, strTarget] : m_mapLinks) {
        // The added slash keeps a link at /site/a from matching /site/ab.
        if (strPath == strLink || strPath.starts_with(strLink + "/")) {
            strPath = strTarget + strPath.substr(strLink.size());
        }
    }
    if (m_mapFiles.contains(strPath) || IsFolder(strPath)) {
        return std::filesystem::path(strPath);
    }
    return std::nullopt;
}

bool MemoryFiles::IsFolder(const std::filesystem::path& path) {
    const std::string strFolder = path.string() + "/";
    for (const auto& entry : m_mapFiles) {
        if (entry.first.starts_with(strFolder)) {
            return true;
        }
    }
    return false;
}

NavmarkBrowser::FileRead MemoryFiles::Read(const std::filesystem::path& path) {
    m_vecOpened.push_back(path.string());
    NavmarkBrowser::FileRead read;
    // The path is looked up exactly as given, without following links, so a linked file is found
    // under the path that RealPath returned.
    const auto it = m_mapFiles.find(path.string());
    if (it == m_mapFiles.end()) {
        read.strError = IsFolder(path) ? "Is a directory" : "No such file or directory";
        // A folder gives an error too but does not count as missing.
        read.bMissing = !IsFolder(path);
        return read;
    }
    read.optBytes = it->second;
    return read;
}

NavmarkBrowser::LoadedSite LoadPage(const std::string& strHtml) {
    MemoryFiles files;
    files.Add("/site/page.html", strHtml);
    return LoadPage(files);
}

NavmarkBrowser::LoadedSite LoadPage(MemoryFiles& files, const std::string& strPath,
                                    const std::string& strRoot) {
    NavmarkBrowser::LoadOptions options;
    options.pathRoot = strRoot;
    options.pFiles = &files;
    return NavmarkBrowser::LoadSite(strPath, options);
}

std::string Text(const NavmarkBrowser::OptionalText& optText) {
    return optText ? NavmarkText::Utf8FromWide(*optText) : "<null>";
}

std::string Text(const WideString& wstr) {
    return NavmarkText::Utf8FromWide(wstr);
}

} // namespace NavmarkLoaderTest
