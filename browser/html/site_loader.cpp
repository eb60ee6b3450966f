#include "browser/html/site_loader.h"

#include "browser/encoding/html_decoding.h"
#include "browser/html/file_type.h"
#include "browser/html/frame_target.h"
#include "browser/html/model_footprint.h"
#include "browser/html/parse_probe.h"
#include "browser/markup/markup_limits.h"
#include "browser/url/uri_text.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace NavmarkBrowser {

namespace {

// "512 bytes", "12.3 kB", "200.0 MB".
std::string SizeText(std::size_t nBytes) {
    // Sizes from 1000 up are counted in whole tenths of a unit, rounded half up by adding half the
    // divisor, so no floating point is needed: 12345 gives (123450 + 500) / 1000 = 123 tenths,
    // shown as "12.3 kB".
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
        FileRead read = ReadLimited(*optPage);
        if (!read.optBytes) {
            throw LoadError("cannot read " + pathPage.string() + ": " + read.strError);
        }
        m_nPageBytes = read.optBytes->size();
        switch (TypeOfFile(*optPage, *read.optBytes)) {
        case FileType::Html:
            break;
        case FileType::Text:
            // A file whose name gives no type, sniffed as text, is what a browser shows as
            // text (a server's error page templates, a README); one named as text is no page.
            if (!IsTypeKnownByName(*optPage)) {
                m_site.page.SetTop(
                    EmptyDocument(-1, FileAddressOf(*optPage), LoadedDocument::Content::Text));
                return;
            }
            throw LoadError(pathPage.string() + " is not an HTML file");
        case FileType::Other:
            throw LoadError(pathPage.string() + " is not an HTML file");
        }
        m_site.page.SetTop(
            LoadHtml(*optPage, FileAddressOf(*optPage), -1, std::move(*read.optBytes)));
        // Frames load depth first in document order, from a stack of the documents whose
        // frames are still to load (never by recursion, whatever the page's depth).
        while (!m_vecPending.empty()) {
            Pending& pending = m_vecPending.back();
            if (pending.nNext == pending.vecFrames.size()) {
                m_vecPending.pop_back();
                continue;
            }
            // Copies: loading the frame may push onto the stack.
            const FrameElement frame = pending.vecFrames[pending.nNext++];
            const std::shared_ptr<DocumentNode> pParent = pending.pDocument;
            const std::string strBaseAddress = pending.strBaseAddress;
            LoadFrame(*pParent, pending.nDoc, strBaseAddress, frame);
        }
    }

private:
    // Without a root in the options, the folder of the page's real path is the root. A given root
    // must resolve to an existing folder, and its real path is what later checks compare with.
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

    // A document whose frames are still to load.
    struct Pending {
        std::shared_ptr<DocumentNode> pDocument;
        int nDoc = 0;
        std::string strBaseAddress;
        std::vector<FrameElement> vecFrames;
        std::size_t nNext = 0;
        std::string strAddressWithoutFragment;
    };

    // Reads a file, unless it holds more bytes than a file may.
    FileRead ReadLimited(const std::filesystem::path& pathFile) {
        FileRead read = m_files.ReadBeneath(m_site.pathRoot, pathFile);
        // Checked here as well because the options may supply their own file source. A file of
        // exactly the limit is still accepted.
        if (read.optBytes && read.optBytes->size() > m_options.limits.nMaxFileBytes) {
            return TooLarge();
        }
        return read;
    }

    FileRead TooLarge() const {
        FileRead read;
        read.strError = "larger than the limit of " +
                        std::to_string(m_options.limits.nMaxFileBytes) + " bytes per file";
        return read;
    }

    // Whether one more document may be entered from a frame of document nParentDoc (the
    // pending document on top); warns once per limit when not, and marks the parent incomplete.
    bool MayAddDocument(int nParentDoc) {
        if (m_site.vecDocuments.size() >= m_options.limits.nMaxDocuments) {
            WarnOnce(m_bWarnedDocuments, "the page reached the limit of " +
                                             std::to_string(m_options.limits.nMaxDocuments) +
                                             " documents; its further frames show nothing");
            MarkIncomplete(nParentDoc, "a frame not loaded: the limit of " +
                                           std::to_string(m_options.limits.nMaxDocuments) +
                                           " documents");
            return false;
        }
        if (m_bMemoryReached) {
            WarnOnce(m_bWarnedMemory, "the page reached the memory limit of " +
                                          std::to_string(m_options.limits.nMaxMemoryBytes) +
                                          " bytes; its further frames show nothing");
            MarkIncomplete(nParentDoc, "a frame not loaded: the memory limit of " +
                                           std::to_string(m_options.limits.nMaxMemoryBytes) +
                                           " bytes");
            return false;
        }
        if (m_vecPending.size() > m_options.limits.nMaxFrameDepth) {
            WarnOnce(m_bWarnedDepth, "frames nest deeper than the limit of " +
                                         std::to_string(m_options.limits.nMaxFrameDepth) +
                                         "; the deeper frames show nothing");
            MarkIncomplete(nParentDoc, "a frame not loaded: the limit of " +
                                           std::to_string(m_options.limits.nMaxFrameDepth) +
                                           " frame levels");
            return false;
        }
        return true;
    }

    // Notes that document nDoc is not loaded whole; the first reason is kept.
    void MarkIncomplete(int nDoc, const std::string& strReason) {
        std::string& strIncomplete =
            m_site.vecDocuments.at(static_cast<std::size_t>(nDoc)).strIncomplete;
        if (strIncomplete.empty()) {
            strIncomplete = strReason;
        }
    }

    void WarnOnce(bool& bWarned, const std::string& strWarning) {
        if (!bWarned) {
            bWarned = true;
            Report(strWarning);
        }
    }

    // Stores the warning in the site and passes it on at once when a callback is set. It does not
    // filter repeats, so one file may report several limits.
    void Report(const std::string& strWarning) {
        m_site.vecWarnings.push_back(strWarning);
        if (m_options.fnWarning) {
            m_options.fnWarning(strWarning);
        }
    }

    // Gives at most one warning per path, so a file shown in many frames does not repeat itself.
    // Only the first one is kept, even when a later one has another text.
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
        // The index is the position in vecDocuments. A parent is recorded before its frames are
        // loaded, so its index is always lower than theirs.
        document.nDocIndex = static_cast<int>(m_site.vecDocuments.size());
        m_site.vecDocuments.push_back(std::move(document));
        return m_site.vecDocuments.back().nDocIndex;
    }

    // Makes a document without content for a frame that shows nothing of its file, or for a file
    // that must not be parsed. It is recorded like any other and so counts toward the document
    // limit, but it is not pushed onto the stack, having no frames to load.
    std::shared_ptr<DocumentNode> EmptyDocument(int nParentDoc, std::string strAddress,
                                                LoadedDocument::Content content) {
        LoadedDocument document;
        document.nParentDoc = nParentDoc;
        document.strAddress = std::move(strAddress);
        document.content = content;
        document.pDocument = std::make_shared<DocumentNode>();
        document.pDocument->strAddress = document.strAddress;
        // Taken before the record is moved into the site, since the local document no longer holds
        // the pointer afterwards.
        auto pDocument = document.pDocument;
        Record(std::move(document));
        return pDocument;
    }

    // A file's markup as decoded, limited and, where the limiter is unsure of it, parsed in a
    // child process first.
    struct PreparedFile {
        std::string strBytes; // the file as read, once kept for later showings
        DecodedHtml decoded;  // its text moved into limited.strHtml
        LimitedMarkup limited;
        // When the child process found that the loader must not parse it: the warning, and
        // the reason it gives the document (not loaded whole).
        std::optional<std::string> optRefusal;
        std::string strRefusalReason;
    };

    PreparedFile Prepare(const std::filesystem::path& pathFile, std::string strBytes) {
        PreparedFile prepared;
        Loading(pathFile, "decoding " + SizeText(strBytes.size()));
        prepared.decoded = DecodeHtmlBytes(std::move(strBytes));
        Loading(pathFile, "parsing " + SizeText(prepared.decoded.strUtf8.size()));
        prepared.limited = LimitMarkup(std::move(prepared.decoded.strUtf8), m_options.limits);
        if (prepared.limited.bModelUnsure) {
            Loading(pathFile, "parsing " + SizeText(prepared.limited.strHtml.size()) +
                                  " in a separate process first");
            prepared.optRefusal =
                ProbeWarning(pathFile, prepared.limited.strHtml, prepared.strRefusalReason);
        }
        return prepared;
    }

    // The HTML file's document, recorded, its frames left pending. A page may show one file in
    // many frames: from its second showing on, the file as prepared is kept and used again for
    // as long as a read of the file gives the same bytes, so that it is decoded, limited and
    // probed at its first two showings, not once a frame.
    std::shared_ptr<DocumentNode> LoadHtml(const std::filesystem::path& pathFile,
                                           std::string strAddress, int nParentDoc,
                                           std::string strBytes) {
        if (m_setShownFiles.insert(pathFile).second) {
            PreparedFile prepared = Prepare(pathFile, std::move(strBytes));
            std::string strMarkup = std::move(prepared.limited.strHtml);
            return LoadFile(pathFile, std::move(strAddress), nParentDoc, prepared,
                            std::move(strMarkup));
        }
        auto it = m_mapPreparedFiles.find(pathFile);
        if (it == m_mapPreparedFiles.end() || it->second.strBytes != strBytes) {
            std::string strKept = strBytes;
            PreparedFile prepared = Prepare(pathFile, std::move(strBytes));
            prepared.strBytes = std::move(strKept);
            if (it != m_mapPreparedFiles.end()) {
                ReleaseMemory(KeptBytes(it->second));
            }
            HoldMemory(KeptBytes(prepared));
            it = m_mapPreparedFiles.insert_or_assign(pathFile, std::move(prepared)).first;
        }
        return LoadFile(pathFile, std::move(strAddress), nParentDoc, it->second,
                        it->second.limited.strHtml);
    }

    // Builds the document of the prepared file from strMarkup, its limited markup, and records
    // it; its frames are left pending.
    std::shared_ptr<DocumentNode> LoadFile(const std::filesystem::path& pathFile,
                                           std::string strAddress, int nParentDoc,
                                           const PreparedFile& prepared, std::string strMarkup) {
        const DecodedHtml& decoded = prepared.decoded;
        if (!decoded.strIgnoredLabel.empty()) {
            Warn(pathFile, pathFile.string() + ": unknown character encoding \"" +
                               decoded.strIgnoredLabel + "\" ignored, read as " +
                               decoded.strEncoding);
        }
        const LimitedMarkup& limited = prepared.limited;
        WarnLimited(pathFile, limited);
        if (prepared.optRefusal) {
            Report(*prepared.optRefusal);
            auto pDocument = EmptyDocument(nParentDoc, std::move(strAddress),
                                           LoadedDocument::Content::MissingFile);
            m_site.vecDocuments.back().bProbed = true;
            m_site.vecDocuments.back().strIncomplete = prepared.strRefusalReason;
            return pDocument;
        }
        std::optional<ParsedHtml> optHtml;
        const std::size_t nAllowance = ParserAllowance(strMarkup.size());
        try {
            optHtml.emplace(std::move(strMarkup), nAllowance);
        } catch (const ParseMemoryLimitReached&) {
            m_bMemoryReached = true;
            Report(pathFile.string() + ": parsing it would take more than the " +
                   std::to_string(nAllowance) + " bytes left of the page's memory limit of " +
                   std::to_string(m_options.limits.nMaxMemoryBytes) +
                   "; the document is not parsed and shows empty");
            auto pDocument = EmptyDocument(nParentDoc, std::move(strAddress),
                                           LoadedDocument::Content::MissingFile);
            m_site.vecDocuments.back().strIncomplete =
                "not parsed: its parse would pass the memory limit of " +
                std::to_string(m_options.limits.nMaxMemoryBytes) + " bytes";
            return pDocument;
        }
        ParsedHtml& html = *optHtml;
        Loading(pathFile, "modelling the document");
        BuiltDocument built = BuildDocument(html, strAddress, decoded.strEncoding);
        LoadedDocument document;
        document.nParentDoc = nParentDoc;
        document.strAddress = std::move(strAddress);
        document.content = LoadedDocument::Content::File;
        document.pathFile = pathFile;
        document.strEncoding = decoded.strEncoding;
        document.strEncodingRule = decoded.strRule;
        document.pDocument = built.pDocument;
        document.pDocument->strAddress = document.strAddress;
        document.vecInputs = std::move(built.vecInputs);
        document.bProbed = limited.bModelUnsure;
        document.pSource = std::make_shared<const std::string>(std::move(html).TakeSource());
        HoldMemory(document.pSource->capacity() + ModelFootprint(*document.pDocument) +
                   document.vecInputs.capacity() * sizeof(InputSource));
        if (limited.bAttributesLeftOut) {
            document.strIncomplete = "attributes left out: the limit of " +
                                     std::to_string(m_options.limits.nMaxAttributes) +
                                     " per element";
        }
        std::string strAddressWithoutFragment = WithoutFragment(document.strAddress);
        const int nDoc = Record(std::move(document));
        m_vecPending.push_back({built.pDocument, nDoc, std::move(built.strBaseAddress),
                                std::move(built.vecFrames), 0,
                                std::move(strAddressWithoutFragment)});
        return built.pDocument;
    }

    // The bytes the page holds of a file kept for its later showings.
    static std::size_t KeptBytes(const PreparedFile& prepared) {
        return prepared.strBytes.capacity() + prepared.limited.strHtml.capacity();
    }

    void HoldMemory(std::size_t nBytes) {
        m_nMemoryHeld += nBytes;
        if (m_nMemoryHeld >= m_options.limits.nMaxMemoryBytes) {
            m_bMemoryReached = true;
        }
    }

    void ReleaseMemory(std::size_t nBytes) { m_nMemoryHeld -= std::min(nBytes, m_nMemoryHeld); }

    // What the parser may hold while it parses markup of nMarkupBytes: the page's memory left,
    // less the markup itself, which stays while the tree is built (as the parser's source and
    // its shielded copy).
    std::size_t ParserAllowance(std::size_t nMarkupBytes) const {
        const std::size_t nLimit = m_options.limits.nMaxMemoryBytes;
        const std::size_t nLeft = nLimit - std::min(m_nMemoryHeld, nLimit);
        const std::size_t nMarkup = nMarkupBytes > nLeft / 2 ? nLeft : 2 * nMarkupBytes;
        return nLeft - nMarkup;
    }

    // Parses the markup in a child process first; the warning when the loader must not parse
    // it: the parser failed, ran out of time or memory, or nested deeper than the limit allows.
    std::optional<std::string> ProbeWarning(const std::filesystem::path& pathFile,
                                            const std::string& strHtml, std::string& strReason) {
        const std::size_t nBound = ProbedDepthBound(m_options.limits);
        const ProbeResult probe = ProbeParse(strHtml, nBound);
        std::string strWhy;
        switch (probe.outcome) {
        case ProbeResult::Outcome::Fits:
            return std::nullopt;
        case ProbeResult::Outcome::TooDeep:
            strWhy = "its elements nest " + std::to_string(probe.nDepth) +
                     " deep in the HTML parser, past the " + std::to_string(nBound) +
                     " that the limit of " + std::to_string(m_options.limits.nMaxNesting) +
                     " allows";
            break;
        case ProbeResult::Outcome::Crashed:
            strWhy = "the HTML parser fails on its markup";
            break;
        case ProbeResult::Outcome::TimedOut:
            strWhy = "parsing it took more than " +
                     std::to_string(ProbeBudget(strHtml.size()).count()) + " ms of processor time";
            break;
        case ProbeResult::Outcome::OutOfMemory:
            strWhy = "parsing it ran out of memory";
            break;
        case ProbeResult::Outcome::Unavailable:
            strWhy = "its markup could not be parsed in a separate process first";
            break;
        }
        strReason = "not parsed: " + strWhy;
        return pathFile.string() + ": " + strWhy + "; the document is not parsed and shows empty";
    }

    void WarnLimited(const std::filesystem::path& pathFile, const LimitedMarkup& limited) {
        const LoadLimits& limits = m_options.limits;
        if (limited.bNestingLimited) {
            Report(pathFile.string() + ": elements nest deeper than the limit of " +
                   std::to_string(limits.nMaxNesting) +
                   "; the deeper ones are placed beside their parent");
        }
        if (limited.bAttributesLeftOut) {
            Report(pathFile.string() + ": an element has more than the limit of " +
                   std::to_string(limits.nMaxAttributes) +
                   " attributes; the further ones are left out");
        }
        if (limited.bFormattingLeftOut) {
            Report(pathFile.string() + ": more than the limit of " +
                   std::to_string(limits.nMaxOpenFormatting) +
                   " formatting elements are open at once; the further ones are left out");
        }
        if (limited.bFormsLeftOut) {
            Report(pathFile.string() + ": more than the limit of " +
                   std::to_string(limits.nMaxNestedForms) +
                   " forms are open inside one another; the further ones are left out");
        }
    }

    // Whether a frame at strAddress shows its ancestors' page once too often. The pending
    // documents are the frame's ancestors, its parent on top. As in the browser, a page may
    // show once more inside itself: the frame stops at the second ancestor with its address
    // (fragments aside), and keeps its initial empty document.
    bool ShowsAncestorsPageAgain(const std::string& strAddress) const {
        const std::string strWanted = WithoutFragment(strAddress);
        return std::count_if(m_vecPending.begin(), m_vecPending.end(), [&](const Pending& pending) {
                   return pending.strAddressWithoutFragment == strWanted;
               }) >= 2;
    }

    static std::string WithoutFragment(const std::string& strAddress) {
        return strAddress.substr(0, strAddress.find('#'));
    }

    void LoadFrame(DocumentNode& parent, int nParentDoc, const std::string& strBaseAddress,
                   const FrameElement& frame) {
        const FrameTarget target = LocateFrame(strBaseAddress, frame.optSrc, m_site.pathRoot);
        if (target.where == FrameTarget::Where::Refused) {
            Refuse(parent, nParentDoc, target.strAddress, target.strReason);
            return;
        }
        if (!MayAddDocument(nParentDoc)) {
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
        if (ShowsAncestorsPageAgain(target.strAddress)) {
            parent.AddFrameNode(
                EmptyDocument(nParentDoc, "about:blank", LoadedDocument::Content::Ancestor));
            return;
        }
        FileRead read;
        if (optReal) {
            Loading(*optReal, "reading");
            read = ReadLimited(*optReal);
        } else {
            read.strError = "No such file or directory";
            read.bMissing = true;
        }
        if (!read.optBytes) {
            Warn(target.pathFile, "frame file " + target.pathFile.string() + ": " + read.strError +
                                      "; the frame shows an empty document");
            parent.AddFrameNode(
                EmptyDocument(nParentDoc, target.strAddress, LoadedDocument::Content::MissingFile));
            // A file that is not there, or a folder, is shown as a browser shows it; a file
            // there but not read is a document not loaded.
            if (!read.bMissing && !(optReal && m_files.IsFolder(*optReal))) {
                m_site.vecDocuments.back().strIncomplete = "file not read: " + read.strError;
            }
            return;
        }
        if (read.optBytes->size() > m_options.limits.nMaxPageBytes - m_nPageBytes) {
            WarnOnce(m_bWarnedPageBytes, "the page's files reached the limit of " +
                                             std::to_string(m_options.limits.nMaxPageBytes) +
                                             " bytes in all; its further frames show nothing");
            MarkIncomplete(nParentDoc, "a frame not loaded: the limit of " +
                                           std::to_string(m_options.limits.nMaxPageBytes) +
                                           " bytes in all");
            return;
        }
        m_nPageBytes += read.optBytes->size();
        switch (TypeOfFile(*optReal, *read.optBytes)) {
        case FileType::Html:
            parent.AddFrameNode(
                LoadHtml(*optReal, target.strAddress, nParentDoc, std::move(*read.optBytes)));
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

    // Notes the refusal twice: in the parent document, and in the site's list with the address and
    // the reason. No document is recorded, so later indexes do not shift.
    void Refuse(DocumentNode& parent, int nParentDoc, const std::string& strAddress,
                const std::string& strReason) {
        parent.AddRefusedFrame();
        m_site.vecRefusedFrames.push_back({nParentDoc, strAddress, strReason});
    }

    const LoadOptions& m_options;
    FileSource& m_files;
    LoadedSite& m_site;
    std::set<std::filesystem::path> m_setWarnedFiles;
    std::set<std::filesystem::path> m_setShownFiles;
    std::map<std::filesystem::path, PreparedFile> m_mapPreparedFiles;
    std::vector<Pending> m_vecPending;
    std::size_t m_nPageBytes = 0;  // the bytes of the files read so far
    std::size_t m_nMemoryHeld = 0; // what the page holds, counted against the memory limit
    bool m_bMemoryReached = false; // no further document fits in the memory limit
    bool m_bWarnedDocuments = false;
    bool m_bWarnedMemory = false;
    bool m_bWarnedDepth = false;
    bool m_bWarnedPageBytes = false;
};

// Counts one step for each link, embed, applet and form, and one for each element in a form. Three
// links, one applet and a form of four elements give 3 + 1 + 5 = 9. A document without a BODY,
// such as a frameset, counts nothing.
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

bool LoadedSite::IsComplete() const {
    return std::all_of(
        vecDocuments.begin(), vecDocuments.end(),
        [](const LoadedDocument& document) { return document.strIncomplete.empty(); });
}

// Sums in a wider type and caps the result at 0x7FFFFFFF, so a very large site cannot overflow the
// int.
int LoadedSite::ProgressSteps() const {
    long long nSteps = 0;
    for (const LoadedDocument& document : vecDocuments) {
        nSteps += StepsOf(*document.pDocument);
    }
    return static_cast<int>(std::min<long long>(nSteps, 0x7FFFFFFF));
}

// The nesting that the probe accepts: four times the limit plus 16, so a limit of 100 gives 416.
// The test is turned round into a division so that it cannot overflow itself; a limit too large
// for the formula gives the largest size_t.
std::size_t ProbedDepthBound(const LoadLimits& limits) {
    constexpr std::size_t nMax = std::numeric_limits<std::size_t>::max();
    return limits.nMaxNesting > (nMax - 16) / 4 ? nMax : 4 * limits.nMaxNesting + 16;
}

LoadedSite LoadSite(const std::filesystem::path& pathPage, const LoadOptions& options) {
    // Built even when the options bring their own source, and declared ahead of the loader, which
    // keeps a reference to whichever of the two is chosen.
    DiskFileSource disk(options.limits.nMaxFileBytes);
    LoadedSite site;
    SiteLoader(options, options.pFiles != nullptr ? *options.pFiles : disk, site).Load(pathPage);
    return site;
}

} // namespace NavmarkBrowser
