/*
 * Writes a loaded site's documents back as HTML in three passes: plan each target and its text in
 * memory, write each text to a temporary file beside its target, then rename them one by one.
 * Apart from making the output folder, nothing is written until the whole plan has passed its
 * checks. Two guard objects undo temporaries and new folders when an exception ends the work
 * early, so the order in which they are declared matters.
 */
#include "programs/scan/document_writer.h"

#include "browser/html/frame_target.h"
#include "browser/html/labelled_html.h"
#include "programs/common/interrupt_cleanup.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

namespace NavmarkCli {

namespace {

namespace fs = std::filesystem;

// One output file on its way from plan to rename. A non-empty pathTemporary means that
// TemporaryFiles still has a file to discard.
struct PlannedFile {
    fs::path pathTarget;
    std::string strHtml;
    fs::path pathTemporary; // set once written
};

// Removes the temporary files of a write that did not finish, also when an interrupt ends it.
class TemporaryFiles {
public:
    // Keeps a reference, so the vector must outlive this object; paths filled in later are seen by
    // the destructor too.
    explicit TemporaryFiles(std::vector<PlannedFile>& vecFiles) : m_vecFiles(vecFiles) {}
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;
    ~TemporaryFiles() {
        for (const PlannedFile& file : m_vecFiles) {
            if (!file.pathTemporary.empty()) {
                m_cleanup.Discard(file.pathTemporary);
            }
        }
    }
    InterruptCleanup& Cleanup() const { return m_cleanup; }

private:
    std::vector<PlannedFile>& m_vecFiles;
    mutable InterruptCleanup m_cleanup;
};

// The folders a write made, removed again (those left empty) when it does not finish, so that
// a failed write leaves none behind.
class MadeFolders {
public:
    MadeFolders() = default;
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;
    ~MadeFolders() {
        // Deepest folder first, since a parent is empty only once its child is gone.
        for (auto it = m_vecFolders.rbegin(); it != m_vecFolders.rend(); ++it) {
            std::error_code error;
            fs::remove(*it, error); // only an empty folder goes
        }
    }

    // Makes the folder and those above it that are missing; error says when it cannot.
    void Make(const fs::path& pathFolder, std::error_code& error) {
        std::vector<fs::path> vecMissing;
        // Collects from the deepest folder upwards: for out/a/b where only out exists, vecMissing
        // holds out/a/b and then out/a.
        for (fs::path path = pathFolder; !path.empty() && !fs::exists(path, error);
             path = path.parent_path()) {
            // A root folder is its own parent; without this stop the loop would not end.
            if (path == path.parent_path()) {
                break;
            }
            vecMissing.push_back(path);
        }
        // Errors of the existence tests are dropped here; whether the folder can be made is
        // decided by create_directories.
        error.clear();
        fs::create_directories(pathFolder, error);
        // Runs after a failure too, so that folders made before the failing one are recorded and
        // removed again.
        for (auto it = vecMissing.rbegin(); it != vecMissing.rend(); ++it) {
            std::error_code errorFolder;
            if (fs::is_directory(*it, errorFolder)) {
                m_vecFolders.push_back(*it);
            }
        }
    }
    // The write finished: the folders stay.
    void Keep() noexcept { m_vecFolders.clear(); }

private:
    std::vector<fs::path> m_vecFolders; // in the order they were made
};

// Gives each document a target of its own. When a file comes up a second time, as document 3,
// sub/page.html becomes sub/page.doc3.html.
fs::path TargetFor(const NavmarkBrowser::LoadedDocument& document, const fs::path& pathRoot,
                   const fs::path& pathDir, std::set<fs::path>& setTaken) {
    fs::path pathRelative = document.pathFile.lexically_relative(pathRoot);
    fs::path pathTarget = pathDir / pathRelative;
    if (!setTaken.insert(pathTarget).second) {
        fs::path pathCopy = pathRelative;
        pathCopy.replace_filename(pathRelative.stem().string() + ".doc" +
                                  std::to_string(document.nDocIndex) +
                                  pathRelative.extension().string());
        pathTarget = pathDir / pathCopy;
        setTaken.insert(pathTarget);
    }
    return pathTarget;
}

// The folder for the file, made if need be, and checked to lie inside the output folder once
// symbolic links are followed.
void PrepareFolder(const fs::path& pathTarget, const fs::path& pathRealDir, MadeFolders& folders) {
    std::error_code error;
    folders.Make(pathTarget.parent_path(), error);
    if (error) {
        throw WriteError("cannot make the folder " + pathTarget.parent_path().string() + ": " +
                         error.message());
    }
    // Can be resolved only now, because canonical needs a path that exists.
    const fs::path pathRealParent = fs::canonical(pathTarget.parent_path(), error);
    if (error || !NavmarkBrowser::IsInsideFolder(pathRealParent, pathRealDir)) {
        throw WriteError("refusing to write " + pathTarget.string() +
                         ": its folder leads outside the output folder");
    }
}

} // namespace

std::vector<fs::path> WriteDocuments(const NavmarkBrowser::LoadedSite& site,
                                     const fs::path& pathDir) {
    std::error_code error;
    MadeFolders folders;
    folders.Make(pathDir, error);
    if (error || !fs::is_directory(pathDir)) {
        throw WriteError("cannot make the output folder " + pathDir.string() +
                         (error ? ": " + error.message() : ": not a folder"));
    }
    const fs::path pathRealDir = fs::canonical(pathDir);

    std::set<fs::path> setInputs;
    // The set must be complete before the first target is checked, as one document's target may be
    // the file of a later one.
    for (const auto& document : site.vecDocuments) {
        if (document.content == NavmarkBrowser::LoadedDocument::Content::File) {
            setInputs.insert(document.pathFile);
        }
    }
    std::vector<PlannedFile> vecFiles;
    std::set<fs::path> setTaken;
    for (const auto& document : site.vecDocuments) {
        if (document.content != NavmarkBrowser::LoadedDocument::Content::File) {
            continue;
        }
        PlannedFile file;
        file.pathTarget = TargetFor(document, site.pathRoot, pathRealDir, setTaken);
        // Works for a target that does not exist yet, and finds the input file behind a target
        // that is a symbolic link.
        const fs::path pathReal = fs::weakly_canonical(file.pathTarget, error);
        if (setInputs.contains(file.pathTarget) || (!error && setInputs.contains(pathReal))) {
            throw OverwriteError("--write " + pathDir.string() +
                                 " would overwrite the input file " + document.pathFile.string());
        }
        file.strHtml = NavmarkBrowser::HtmlWithCurrentValues(document);
        vecFiles.push_back(std::move(file));
    }

    // Declared after folders, so destroyed before it: the temporaries have to be gone for the new
    // folders to be empty and removable.
    const TemporaryFiles temporaries(vecFiles);
    // Every temporary is written before the first rename, so a full disk, for example, shows up
    // while the old files are still in place.
    for (PlannedFile& file : vecFiles) {
        PrepareFolder(file.pathTarget, pathRealDir, folders);
        file.pathTemporary =
            WriteTemporaryBeside(temporaries.Cleanup(), file.pathTarget, file.strHtml);
    }
    std::vector<fs::path> vecWritten;
    for (PlannedFile& file : vecFiles) {
        if (temporaries.Cleanup().MoveIntoPlace(file.pathTemporary, file.pathTarget) != 0) {
            throw WriteError("cannot write " + file.pathTarget.string() + ": " +
                             std::strerror(errno));
        }
        // The temporary name no longer exists; clearing it keeps the destructor from discarding
        // it.
        file.pathTemporary.clear();
        vecWritten.push_back(file.pathTarget);
    }
    // Reached only when each rename succeeded; on any earlier exit the destructor removes the new
    // folders left empty.
    folders.Keep();
    return vecWritten;
}

} // namespace NavmarkCli
