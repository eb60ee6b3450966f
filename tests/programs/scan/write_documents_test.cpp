// --write: a copy of every scanned document with the labels in its text boxes, only inside
// the folder given, never over an input, never half written.
#include "cli_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using NavmarkCliTest::ReadFile;
using NavmarkCliTest::RunNavmarkScan;
using NavmarkCliTest::ScratchFolder;

TEST(WriteDocumentsTest, SavesEveryScannedDocumentWithItsLabels) {
    const ScratchFolder scratch;
    const auto pathPage = scratch.Write(
        "site/page.html", "<form><input name=q><input name=kept value=here></form>"
                          "<iframe src=frames/box.html></iframe><iframe src=frames/box.html>"
                          "</iframe><iframe src=gone.html></iframe>");
    scratch.Write("site/frames/box.html", "<meta charset=windows-1252><p>\xE9<form><input></form>");
    const auto pathOut = scratch.Path() / "out";

    const auto run = RunNavmarkScan({"--json", "--write", pathOut.string(), pathPage.string()});
    ASSERT_EQ(run.nExitStatus, 0) << run.strErr;
    const auto output = nlohmann::json::parse(run.strOut);
    EXPECT_EQ(
        output["written_files"],
        nlohmann::json({(pathOut / "page.html").string(), (pathOut / "frames/box.html").string(),
                        (pathOut / "frames/box.doc2.html").string()}));

    const std::string strBom = "\xEF\xBB\xBF";
    EXPECT_EQ(ReadFile(pathOut / "page.html"),
              strBom + "<form><input value=\"str_a\" name=q><input name=kept value=here></form>"
                       "<iframe src=frames/box.html></iframe><iframe src=frames/box.html>"
                       "</iframe><iframe src=gone.html></iframe>");
    EXPECT_EQ(ReadFile(pathOut / "frames/box.html"),
              strBom +
                  "<meta charset=windows-1252><p>\xC3\xA9<form><input value=\"str_b\"></form>");
    EXPECT_EQ(ReadFile(pathOut / "frames/box.doc2.html"),
              strBom +
                  "<meta charset=windows-1252><p>\xC3\xA9<form><input value=\"str_c\"></form>");
    // Only the copies are there: no temporary file is left.
    std::size_t nFiles = 0;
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
    std::filesystem::create_directory_symlink(scratch.Path() / "elsewhere",
                                              scratch.Path() / "out" / "sub");

    const auto run =
        RunNavmarkScan({"--write", (scratch.Path() / "out").string(), pathPage.string()});
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_EQ(run.strErr, "navmark-scan: error: refusing to write " +
                              (scratch.Path() / "out/sub/x.html").string() +
                              ": its folder leads outside the output folder\n");
    EXPECT_EQ(run.strOut, "");
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path() / "elsewhere"));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "out" / "page.html"));
}

} // namespace
