#include "browser/html/site_loader.h"

#include "browser/html/file_type.h"
#include "browser/html/frame_target.h"
#include "browser/html/html_decoding.h"
#include "browser/html/uri_text.h"

#include <algorithm>
#include <set>

namespace NavmarkBrowser {

namespace {

// "512 bytes", "12.3 kB", "200.0 MB".
std::string SizeText(std::size_t nBytes) {
    if (nBytes < 1000) {
        return std::to_string(nBytes) + " bytes";
    }
    const bool bMega = nBytes >= 1000 * 1000;
    const std::size_t nTenths = (nBytes * 10 + (bMega ? 500000 : 500)) / (bMega ? 1000000 : 1000);
    return std::to_string(nTenths / 10) + "." + std::to_string(nTenths % 10) +
           (bMega ? " MB" : " kB");
}

class SiteLoader {
public:
    SiteLoader(const LoadOptions& options, FileSource& files, LoadedSite& site)
        : m_options(options), m_files(files), m_site(site) {}

    void Load(const std::filesystem::path& pathPage) {
        const std::filesystem::path pathGiven =
            std::filesystem::absolute(pathPage).lexically_normal();
        const auto optPage = m_files.RealPath(pathGiven);
        if (!optPage) {
            throw LoadError("cannot read " + pathPage.string() + ": " +
                            m_files.Read(pathGiven).strError);
        }
        m_site.pathRoot = Root(*optPage);
        if (!IsInsideFolder(*optPage, m_site.pathRoot)) {
            throw LoadError(pathPage.string() + " lies outside the root folder " +
                            m_site.pathRoot.string());
        }
        Loading(*optPage, "reading");
        FileRead read = m_files.Read(*optPage);
        if (!read.optBytes) {
            throw LoadError("cannot read " + pathPage.string() + ": " + read.strError);
        }
        if (TypeOfFile(*optPage, *read.optBytes) != FileType::Html) {
            throw LoadError(pathPage.string() + " is not an HTML file");
        }
        Loading(*optPage, "decoding " + SizeText(read.optBytes->size()));
        DecodedHtml decoded = DecodeHtml(*read.optBytes);
        std::vector<std::filesystem::path> vecAncestors;
        auto pTop =
            LoadFile(*optPage, FileAddressOf(*optPage), -1, std::move(decoded), vecAncestors);
        m_site.page.SetTop(std::move(pTop));
    }

private:
    std::filesystem::path Root(const std::filesystem::path& pathPage) {
        if (m_options.pathRoot.empty()) {
            return pathPage.parent_path();
        }
        const std::filesystem::path pathGiven =
            std::filesystem::absolute(m_options.pathRoot).lexically_normal();
        const auto optRoot = m_files.RealPath(pathGiven);
        if (!optRoot || !m_files.IsFolder(*optRoot)) {
            throw LoadError("the root folder " + m_options.pathRoot.string() + " is not a folder");
        }
        return *optRoot;
    }

    void Loading(const std::filesystem::path& pathFile, const std::string& strWhat) {
        if (m_options.fnLoading) {
            m_options.fnLoading(pathFile.filename().string() + ": " + strWhat);
        }
    }

    void Warn(const std::filesystem::path& pathFile, const std::string& strWarning) {
        if (!m_setWarnedFiles.insert(pathFile).second) {
            return;
        }
        m_site.vecWarnings.push_back(strWarning);
        if (m_options.fnWarning) {
            m_options.fnWarning(strWarning);
        }
    }

    // Records a document that the scan will enter, in the scan's order, and returns its index.
    int Record(LoadedDocument document) {
        document.nDocIndex = static_cast<int>(m_site.vecDocuments.size());
        m_site.vecDocuments.push_back(std::move(document));
        return m_site.vecDocuments.back().nDocIndex;
    }

    std::shared_ptr<DocumentNode> EmptyDocument(int nParentDoc, std::string strAddress,
                                                LoadedDocument::Content content) {
        LoadedDocument document;
        document.nParentDoc = nParentDoc;
        document.strAddress = std::move(strAddress);
        document.content = content;
        document.pDocument = std::make_shared<DocumentNode>();
        document.pDocument->strAddress = document.strAddress;
        auto pDocument = document.pDocument;
        Record(std::move(document));
        return pDocument;
    }

    std::shared_ptr<DocumentNode> LoadFile(const std::filesystem::path& pathFile,
                                           std::string strAddress, int nParentDoc,
                                           DecodedHtml decoded,
                                           std::vector<std::filesystem::path>& vecAncestors) {
        if (!decoded.strIgnoredLabel.empty()) {
            Warn(pathFile, pathFile.string() + ": unknown character encoding \"" +
                               decoded.strIgnoredLabel + "\" ignored, read as " +
                               decoded.strEncoding);
        }
        Loading(pathFile, "parsing " + SizeText(decoded.strUtf8.size()));
        ParsedHtml html(std::move(decoded.strUtf8));
        Loading(pathFile, "modelling the document");
        BuiltDocument built = BuildDocument(html, strAddress, decoded.strEncoding);
        LoadedDocument document;
        document.nParentDoc = nParentDoc;
        document.strAddress = std::move(strAddress);
        document.content = LoadedDocument::Content::File;
        document.pathFile = pathFile;
        document.strEncoding = std::move(decoded.strEncoding);
        document.strEncodingRule = std::move(decoded.strRule);
        document.pDocument = built.pDocument;
        document.pDocument->strAddress = document.strAddress;
        document.vecInputs = std::move(built.vecInputs);
        document.pSource = std::make_shared<const std::string>(std::move(html).TakeSource());
        const int nDoc = Record(std::move(document));

        vecAncestors.push_back(pathFile);
        for (const FrameElement& frame : built.vecFrames) {
            LoadFrame(*built.pDocument, nDoc, built.strBaseAddress, frame, vecAncestors);
        }
        vecAncestors.pop_back();
        return built.pDocument;
    }

    void LoadFrame(DocumentNode& parent, int nParentDoc, const std::string& strBaseAddress,
                   const FrameElement& frame, std::vector<std::filesystem::path>& vecAncestors) {
        const FrameTarget target = LocateFrame(strBaseAddress, frame.optSrc, m_site.pathRoot);
        if (target.where == FrameTarget::Where::Refused) {
            Refuse(parent, nParentDoc, target.strAddress, target.strReason);
            return;
        }
        if (target.where == FrameTarget::Where::Blank) {
            parent.AddFrameNode(
                EmptyDocument(nParentDoc, target.strAddress, LoadedDocument::Content::Blank));
            return;
        }
        const auto optReal = m_files.RealPath(target.pathFile);
        if (optReal && !IsInsideFolder(*optReal, m_site.pathRoot)) {
            Refuse(parent, nParentDoc, target.strAddress,
                   "another domain: a symbolic link leads outside the root folder");
            return;
        }
        if (optReal &&
            std::find(vecAncestors.begin(), vecAncestors.end(), *optReal) != vecAncestors.end()) {
            parent.AddFrameNode(
                EmptyDocument(nParentDoc, target.strAddress, LoadedDocument::Content::Ancestor));
            return;
        }
        FileRead read;
        if (optReal) {
            Loading(*optReal, "reading");
            read = m_files.Read(*optReal);
        } else {
            read.strError = "No such file or directory";
            read.bMissing = true;
        }
        if (!read.optBytes) {
            Warn(target.pathFile, "frame file " + target.pathFile.string() + ": " + read.strError +
                                      "; the frame shows an empty document");
            parent.AddFrameNode(
                EmptyDocument(nParentDoc, target.strAddress, LoadedDocument::Content::MissingFile));
            return;
        }
        switch (TypeOfFile(*optReal, *read.optBytes)) {
        case FileType::Html:
            Loading(*optReal, "decoding " + SizeText(read.optBytes->size()));
            parent.AddFrameNode(LoadFile(*optReal, target.strAddress, nParentDoc,
                                         DecodeHtml(*read.optBytes), vecAncestors));
            return;
        case FileType::Text:
            parent.AddFrameNode(
                EmptyDocument(nParentDoc, target.strAddress, LoadedDocument::Content::Text));
            return;
        case FileType::Other:
            Warn(*optReal, "frame file " + target.pathFile.string() +
                               " is not an HTML file; the frame shows an empty document");
            parent.AddFrameNode(
                EmptyDocument(nParentDoc, target.strAddress, LoadedDocument::Content::NotHtml));
            return;
        }
    }

    void Refuse(DocumentNode& parent, int nParentDoc, const std::string& strAddress,
                const std::string& strReason) {
        parent.AddRefusedFrame();
        m_site.vecRefusedFrames.push_back({nParentDoc, strAddress, strReason});
    }

    const LoadOptions& m_options;
    FileSource& m_files;
    LoadedSite& m_site;
    std::set<std::filesystem::path> m_setWarnedFiles;
};

int StepsOf(const DocumentNode& document) {
    if (!document.pBody || document.pBody->strTagName != u"BODY") {
        return 0;
    }
    std::size_t nSteps = document.links.vecItems.size() + document.embeds.vecItems.size() +
                         document.applets.vecItems.size();
    for (const auto& pForm : document.forms.vecItems) {
        nSteps += pForm->all.vecItems.size() + 1;
    }
    return static_cast<int>(nSteps);
}

} // namespace

int LoadedSite::ProgressSteps() const {
    long long nSteps = 0;
    for (const LoadedDocument& document : vecDocuments) {
        nSteps += StepsOf(*document.pDocument);
    }
    return static_cast<int>(std::min<long long>(nSteps, 0x7FFFFFFF));
}

LoadedSite LoadSite(const std::filesystem::path& pathPage, const LoadOptions& options) {
    DiskFileSource disk;
    LoadedSite site;
    SiteLoader(options, options.pFiles != nullptr ? *options.pFiles : disk, site).Load(pathPage);
    return site;
}

} // namespace NavmarkBrowser
