// --write: a copy of every scanned document with the labels in its text boxes, only inside
// the folder given, never over an input, never half written.
#include "cli_test_support.h"
#include "programs/common/safe_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using NavmarkCliTest::ReadFile;
using NavmarkCliTest::RunNavmarkScan;
using NavmarkCliTest::ScratchFolder;

TEST(WriteDocumentsTest, SavesEveryScannedDocumentWithItsLabels) {
    const ScratchFolder scratch;
    // The box named q is empty and gets a label; the one named kept has a value and must keep it.
    // Two frames show the same file, and a third shows one that is missing.
    const auto pathPage = scratch.Write(
        "site/page.html", "<form><input name=q><input name=kept value=here></form>"
                          "<iframe src=frames/box.html></iframe><iframe src=frames/box.html>"
                          "</iframe><iframe src=gone.html></iframe>");
    // In windows-1252 the byte E9 is an e with an acute accent; the copies below hold it as the
    // UTF-8 bytes C3 A9.
    scratch.Write("site/frames/box.html", "<meta charset=windows-1252><p>\xE9<form><input></form>");
    const auto pathOut = scratch.Path() / "out";

    const auto run = RunNavmarkScan({"--json", "--write", pathOut.string(), pathPage.string()});
    ASSERT_EQ(run.nExitStatus, 0) << run.strErr;
    const auto output = nlohmann::json::parse(run.strOut);
    // The files are listed in document order. The second copy of box.html can't take the same
    // name, so it carries its document index, 2; the missing frame gets no file.
    EXPECT_EQ(
        output["written_files"],
        nlohmann::json({(pathOut / "page.html").string(), (pathOut / "frames/box.html").string(),
                        (pathOut / "frames/box.doc2.html").string()}));

    // The copies are UTF-8 while their meta tag still says windows-1252; a byte order mark
    // outranks the tag when a browser picks the encoding.
    const std::string strBom = "\xEF\xBB\xBF";
    // The value goes in right after the tag name, and the rest of the markup stays as it was,
    // unquoted attributes included.
    EXPECT_EQ(ReadFile(pathOut / "page.html"),
              strBom + "<form><input value=\"str_a\" name=q><input name=kept value=here></form>"
                       "<iframe src=frames/box.html></iframe><iframe src=frames/box.html>"
                       "</iframe><iframe src=gone.html></iframe>");
    EXPECT_EQ(ReadFile(pathOut / "frames/box.html"),
              strBom +
                  "<meta charset=windows-1252><p>\xC3\xA9<form><input value=\"str_b\"></form>");
    // Labels run on through the documents, so the two copies of one file differ: str_b in the
    // first, str_c in the second.
    EXPECT_EQ(ReadFile(pathOut / "frames/box.doc2.html"),
              strBom +
                  "<meta charset=windows-1252><p>\xC3\xA9<form><input value=\"str_c\"></form>");
    // Only the copies are there: no temporary file is left.
    std::size_t nFiles = 0;
    // The walk goes into subfolders too, as two of the three copies lie in frames.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pathOut)) {
        nFiles += entry.is_regular_file() ? 1u : 0u;
    }
    EXPECT_EQ(nFiles, 3u);
    // The inputs are unchanged.
    EXPECT_EQ(ReadFile(scratch.Path() / "site/frames/box.html"),
              "<meta charset=windows-1252><p>\xE9<form><input></form>");
}

TEST(WriteDocumentsTest, CopiesReadBackWithTheLabelsAsValues) {
    const ScratchFolder scratch;
    const auto pathPage = scratch.Write("page.html", "<form><input name=q></form>");
    ASSERT_EQ(RunNavmarkScan({"--write", (scratch.Path() / "out").string(), pathPage.string()})
                  .nExitStatus,
              0);
    // The copy is now the input: its box has a value, so the scan shows that value as the text and
    // has no label left to write.
    const auto reread = RunNavmarkScan({"--json", (scratch.Path() / "out/page.html").string()});
    const auto output = nlohmann::json::parse(reread.strOut);
    ASSERT_EQ(output["items"].size(), 1u);
    EXPECT_EQ(output["items"][0]["text"], "str_a");
    EXPECT_EQ(output["labels_written"], nlohmann::json::array());
}

TEST(WriteDocumentsTest, RefusesAFolderInsideThatLeadsOutside) {
    const ScratchFolder scratch;
    const auto pathPage = scratch.Write("site/page.html", "<iframe src=sub/x.html></iframe>");
    scratch.Write("site/sub/x.html", "<form><input></form>");
    std::filesystem::create_directories(scratch.Path() / "out");
    std::filesystem::create_directories(scratch.Path() / "elsewhere");
    // The copy of sub/x.html belongs in out/sub, which here is a link to a folder beside the
    // output folder.
    std::filesystem::create_directory_symlink(scratch.Path() / "elsewhere",
                                              scratch.Path() / "out" / "sub");

    const auto run =
        RunNavmarkScan({"--write", (scratch.Path() / "out").string(), pathPage.string()});
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_EQ(run.strErr, "navmark-scan: error: refusing to write " +
                              (scratch.Path() / "out/sub/x.html").string() +
                              ": its folder leads outside the output folder\n");
    // The refusal comes before any result is printed.
    EXPECT_EQ(run.strOut, "");
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path() / "elsewhere"));
    // The page's own copy had a good place, yet it is missing too: one refused file leaves none of
    // the set behind.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "out" / "page.html"));
}

// A write that fails leaves no folder it made: not the output folder, nor one inside it.
TEST(WriteDocumentsTest, AFailedWriteLeavesNoFolderItMade) {
    const ScratchFolder scratch;
    // The frame in a/b comes before the one in sub, so its folders are needed first.
    const auto pathPage = scratch.Write(
        "site/page.html", "<iframe src=a/b/one.html></iframe><iframe src=sub/x.html></iframe>");
    scratch.Write("site/a/b/one.html", "<form><input></form>");
    scratch.Write("site/sub/x.html", "<form><input></form>");
    // The output folder itself, made and then found to take a copy over the page.
    const auto overwrite = RunNavmarkScan(
        {"--write", (scratch.Path() / "site/new/deeper/../..").string(), pathPage.string()});
    // The path given leads through new/deeper back to site, where the copy would land on the page
    // itself. That ends with status 2, unlike the 1 for a folder that leads outside.
    EXPECT_EQ(overwrite.nExitStatus, 2) << overwrite.strErr;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "site/new"));
    // Folders inside it, made before a later one is refused.
    std::filesystem::create_directories(scratch.Path() / "out");
    std::filesystem::create_directories(scratch.Path() / "elsewhere");
    // The same trap as in the test before, now with an earlier document that needs new folders.
    std::filesystem::create_directory_symlink(scratch.Path() / "elsewhere",
                                              scratch.Path() / "out" / "sub");
    const auto run =
        RunNavmarkScan({"--write", (scratch.Path() / "out").string(), pathPage.string()});
    EXPECT_EQ(run.nExitStatus, 1) << run.strErr;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "out/a")) << "made for a/b/one.html";
    // The link was there before the run, so the clean-up must leave it: only folders the run made
    // are taken away.
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.Path() / "out/sub"));
}

// A file replaced keeps its permissions; a new one is 0644.
TEST(WriteDocumentsTest, AReplacedFileKeepsItsMode) {
    namespace fs = std::filesystem;
    const ScratchFolder scratch;
    const auto pathPage = scratch.Write("site/page.html", "<form><input></form>");
    const fs::path pathOut = scratch.Path() / "out";
    // The first run makes the file, so this is the mode of a new one.
    ASSERT_EQ(RunNavmarkScan({"--write", pathOut.string(), pathPage.string()}).nExitStatus, 0);
    EXPECT_EQ(fs::status(pathOut / "page.html").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    // Modes 0600 and 0740: neither is the 0644 of a new file, so a mode that was lost can't pass
    // for one that was kept.
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_all | fs::perms::group_read}) {
        fs::permissions(pathOut / "page.html", mode);
        // Writing over an earlier copy is allowed; only an input may not be replaced.
        ASSERT_EQ(RunNavmarkScan({"--write", pathOut.string(), pathPage.string()}).nExitStatus, 0);
        EXPECT_EQ(fs::status(pathOut / "page.html").permissions(), mode);
        // The same for a single file written safely (--marks).
        NavmarkCli::WriteFileSafely(pathOut / "page.html", "again");
        EXPECT_EQ(fs::status(pathOut / "page.html").permissions(), mode);
    }
}

} // namespace
