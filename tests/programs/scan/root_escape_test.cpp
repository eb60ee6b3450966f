// A frame that leaves the root folder is refused, and navmark-scan opens no file outside the
// root: the kernel's file-access notifications on the folder beside the root stay silent.
#include "cli_test_support.h"

#include <array>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using NavmarkCliTest::RunNavmarkScan;
using NavmarkCliTest::ScratchFolder;

// Watches a folder for every open and read of it or of a file in it.
class AccessWatch {
public:
    // Non-blocking, so that Accessed can empty the queue and return instead of waiting for a next
    // event.
    explicit AccessWatch(const std::filesystem::path& pathFolder)
        : m_nFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // The watch covers the folder and the files directly in it, not what lies in folders
        // below.
        if (m_nFd < 0 || inotify_add_watch(m_nFd, pathFolder.c_str(), IN_OPEN | IN_ACCESS) < 0) {
            throw std::runtime_error("cannot watch " + pathFolder.string());
        }
    }
    // A copy would close the same descriptor a second time.
    AccessWatch(const AccessWatch&) = delete;
    AccessWatch& operator=(const AccessWatch&) = delete;
    ~AccessWatch() { ::close(m_nFd); }

    // The names of what was opened or read since the watch began ("." for the folder).
    std::vector<std::string> Accessed() const {
        // Reading takes the events off the queue, so a second call gives only what happened since
        // the first.
        std::vector<std::string> vecNames;
        // An event needs at most its header and a 255-byte name with its end, so at least one
        // fits; the kernel refuses a read into a buffer too small for the next event.
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t nRead = ::read(m_nFd, buffer.data(), buffer.size());
            // An empty queue makes the read fail at once, which is the usual way out of the loop.
            if (nRead <= 0) {
                return vecNames;
            }
            // One read can bring several events, packed one after the other and of different
            // lengths.
            for (ssize_t nAt = 0; nAt < nRead;) {
                inotify_event event{};
                std::memcpy(&event, buffer.data() + nAt, sizeof event);
                const char* pszName = buffer.data() + nAt + sizeof(inotify_event);
                // The length is 0 for an event on the folder itself; otherwise the name follows
                // the header and ends in a null.
                vecNames.push_back(event.len > 0 ? pszName : ".");
                // The length includes the padding nulls: for secret.html the name field is 16
                // bytes, which with the 16-byte header makes a step of 32.
                nAt += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            }
        }
    }

private:
    int m_nFd;
};

TEST(RootEscapeTest, FramesOutsideTheRootAreRefusedAndNeverOpened) {
    const ScratchFolder scratch;
    // The secret lies beside the page's folder, which is the root when no --root is given.
    const auto pathSecret = scratch.Write("private/secret.html", "<a href=x>secret</a>");
    // Six ways out, then one good frame: a relative path, an absolute path, a file address, dots
    // written as %2e (sub/../../private once decoded), a symbolic link, and a file address with a
    // host. The last frame shows that the refusals don't stop the scan.
    const auto pathPage =
        scratch.Write("site/page.html",
                      "<a href=ok.html>ok</a>"
                      "<iframe src=\"../private/secret.html\"></iframe>"
                      "<iframe src=\"" +
                          pathSecret.string() +
                          "\"></iframe>"
                          "<iframe src=\"file://" +
                          pathSecret.string() +
                          "\"></iframe>"
                          "<iframe src=\"sub/%2e%2e/%2e%2e/private/secret.html\"></iframe>"
                          "<iframe src=\"link.html\"></iframe>"
                          "<iframe src=\"file://elsewhere.example/private/secret.html\"></iframe>"
                          "<iframe src=\"inside.html\"></iframe>");
    scratch.Write("site/inside.html", "<a href=in.html>inside</a>");
    // By its name the link is inside the root; only following it shows that it leads out.
    std::filesystem::create_symlink(pathSecret, scratch.Path() / "site" / "link.html");

    // The watch starts after secret.html is written, or the test's own opening of it would be
    // reported.
    const AccessWatch watch(scratch.Path() / "private");
    const auto run = RunNavmarkScan({"--json", pathPage.string()});
    EXPECT_EQ(watch.Accessed(), std::vector<std::string>{});

    // Refused frames are no error: the scan still ends with status 0.
    ASSERT_EQ(run.nExitStatus, 0) << run.strErr;
    const auto output = nlohmann::json::parse(run.strOut);
    std::vector<std::string> vecReasons;
    for (const auto& frame : output["refused_frames"]) {
        vecReasons.push_back(frame["reason"]);
    }
    // The reasons come in the order of the frames in the page. The first four spellings all come
    // down to a path outside, while the link and the foreign host have reasons of their own.
    EXPECT_EQ(vecReasons, (std::vector<std::string>{
                              "another domain: outside the root folder",
                              "another domain: outside the root folder",
                              "another domain: outside the root folder",
                              "another domain: outside the root folder",
                              "another domain: a symbolic link leads outside the root folder",
                              "another domain: host elsewhere.example",
                          }));
    // The readable frame takes the next index; no item comes from the refused ones.
    ASSERT_EQ(output["documents"].size(), 2u);
    // One link from the page and one from inside.html, which is document 1 although six frames
    // stand before it.
    EXPECT_EQ(output["items"].size(), 2u);
    EXPECT_EQ(output["items"][1]["text"], "inside");
    EXPECT_EQ(output["items"][1]["document"], 1);
}

TEST(RootEscapeTest, RootOptionWidensWhatFramesMayRead) {
    const ScratchFolder scratch;
    scratch.Write("shared/menu.html", "<a href=m.html>menu</a>");
    const auto pathPage =
        scratch.Write("site/pages/page.html", "<iframe src=\"../../shared/menu.html\"></iframe>");

    // Without --root the root is site/pages, and ../../shared lies above it.
    const auto narrow = nlohmann::json::parse(RunNavmarkScan({"--json", pathPage.string()}).strOut);
    EXPECT_EQ(narrow["refused_frames"].size(), 1u);
    // With the scratch folder as root the same address stays inside, so the same page now gives
    // the menu's link.
    const auto wide = nlohmann::json::parse(
        RunNavmarkScan({"--json", "--root", scratch.Path().string(), pathPage.string()}).strOut);
    EXPECT_EQ(wide["refused_frames"].size(), 0u);
    ASSERT_EQ(wide["items"].size(), 1u);
    EXPECT_EQ(wide["items"][0]["text"], "menu");
}

TEST(RootEscapeTest, MissingFrameFileWarnsOnceAndShowsAnEmptyDocument) {
    const ScratchFolder scratch;
    const auto pathPage = scratch.Write(
        "page.html", "<frameset><frame src=gone.html><frame src=gone.html></frameset>");
    const auto run = RunNavmarkScan({"--json", pathPage.string()});
    ASSERT_EQ(run.nExitStatus, 0) << run.strErr;
    // The whole error text is compared, so a second warning for the second frame would fail here.
    EXPECT_EQ(run.strErr, "navmark-scan: warning: frame file " +
                              (scratch.Path() / "gone.html").string() +
                              ": No such file or directory; the frame shows an empty document\n");
    const auto output = nlohmann::json::parse(run.strOut);
    // The page and one empty document for each frame: the warning is given once, the documents are
    // not merged.
    ASSERT_EQ(output["documents"].size(), 3u);
    EXPECT_EQ(output["documents"][1]["content"], "empty: file missing or unreadable");
    EXPECT_EQ(output["warnings"].size(), 1u);
}

} // namespace
