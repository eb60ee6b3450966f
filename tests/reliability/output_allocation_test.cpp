// Running out of memory while the programs write their output ends in std::bad_alloc, which
// the programs report, never in std::terminate: each allocation of every output format, and of
// whole navmark-scan and navmark-shell runs, is made to fail, once and from then on (as when
// the address space is used up, so that nothing may allocate while the stack unwinds).
#include "programs/common/report_output.h"
#include "programs/scan/navmark_scan.h"
#include "programs/shell/answer_output.h"
#include "programs/shell/navmark_shell.h"
#include "tests/support/failing_allocator.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <unistd.h>
#include <vector>

namespace {

using NavmarkTestSupport::AllocationFailed;
using NavmarkTestSupport::ArmAllocator;
using NavmarkTestSupport::DisarmAllocator;

// An output stream into a buffer made up front: writing to it allocates nothing.
class FixedOutput {
public:
    // The stream holds a pointer to the buffer beside it, and neither base class can be copied
    // publicly, so a FixedOutput is built in place and never moved.
    FixedOutput() : m_stream(&m_buffer) {}
    std::ostream& Stream() { return m_stream; }
    std::string Text() const { return m_buffer.Text(); }

private:
    class Buffer : public std::streambuf {
    public:
        // The buffer is 1,048,576 characters, allocated here, so the object must be made before
        // the allocator is armed. The put area covers the whole vector and overflow is not
        // overridden, so output past the end fails the stream instead of growing the buffer.
        Buffer() : m_vecChars(1 << 20) {
            setp(m_vecChars.data(), m_vecChars.data() + m_vecChars.size());
        }
        // Copies only what was written, from the start of the put area to the write position. The
        // copy may allocate, so the tests call it while the allocator is disarmed.
        std::string Text() const { return std::string(pbase(), pptr()); }

    private:
        std::vector<char> m_vecChars;
    };
    // Declared before m_stream so that it is built before the stream that receives its address and
    // destroyed after it.
    Buffer m_buffer;
    std::ostream m_stream;
};

// With Once a single allocation fails and later ones succeed, so error handling can still
// allocate. With FromThenOn the later ones fail too, which also puts the reporting path under
// pressure.
enum class Exhaustion { Once, FromThenOn };

std::string NameOf(Exhaustion exhaustion) {
    return exhaustion == Exhaustion::Once ? "Once" : "FromThenOn";
}

// Runs run with its allocation 1, 2, ... failing (once, or from then on) until a run makes none
// fail; check sees whether each run threw std::bad_alloc. Any other exception is a failure.
void SweepAllocations(Exhaustion exhaustion, const std::function<void()>& run,
                      const std::function<void(bool bOutOfMemory)>& check) {
    // The sweep finds its own end: when nFailAt exceeds the number of allocations run makes, none
    // fails and the loop returns after a last check.
    for (std::uint64_t nFailAt = 1;; ++nFailAt) {
        bool bOutOfMemory = false;
        bool bOther = false;
        ArmAllocator(nFailAt, exhaustion == Exhaustion::FromThenOn);
        try {
            run();
        } catch (const std::bad_alloc&) {
            // The handlers only set flags, because the allocator is still armed here and may
            // refuse whatever they allocate.
            bOutOfMemory = true;
        } catch (...) {
            bOther = true;
        }
        const bool bFailed = AllocationFailed();
        // Must come before the assertion and the trace below, which build strings of their own.
        DisarmAllocator();
        ASSERT_FALSE(bOther) << "allocation " << nFailAt;
        SCOPED_TRACE("allocation " + std::to_string(nFailAt));
        check(bOutOfMemory);
        // A fatal assertion inside check leaves only check, so the failure test here is what stops
        // the sweep. It also keeps one fault from being reported again for every later allocation
        // number.
        if (!bFailed || testing::Test::HasFailure()) {
            return;
        }
    }
}

// Fills optional members and lists so that the formatters have something to write for each, and
// their allocations come into the sweep. It is called anew inside each formatted run, so building
// the sample is swept as well.
NavmarkCli::ScanResult SampleResult() {
    NavmarkCli::ScanResult result;
    result.pathRoot = "/site";
    result.report.nMaxItems = 4;
    result.report.nProgressSteps = 4;
    // The texts call for different handling in the formats: quotes, a line break and an escape
    // character in the first, bytes that are not valid UTF-8 in the last. There 0xff can never
    // occur, and 0xc3 lacks the continuation byte it announces.
    result.report.vecItems = {
        {0, NavmarkIEHelper::LinkKind::Link, 0, 0, 0, "Caf\xc3\xa9 \"talks\"\r\n\x1b[31m", {}},
        {1, NavmarkIEHelper::LinkKind::TextBox, 1, 0, 1, "str_a", {}},
        {2, NavmarkIEHelper::LinkKind::Link, 1, 1, 0, "ill-formed \xff\xc3 text", {}},
    };
    // The states every output writes: an address, and a field with each of its members.
    result.report.vecItems[0].state.optAddress = "file:///site/caf%C3%A9.html";
    // A reference into vecItems, good only as long as nothing is added to that vector; the code
    // below only fills members of the item.
    NavmarkCli::ItemState& field = result.report.vecItems[1].state;
    field.optInputType = "email";
    field.optChecked = false;
    field.bRequired = true;
    field.optGroup = "contact";
    field.optValue = "str_a";
    field.optChosen = std::vector<std::string>{"one", "two"};
    result.report.vecStatusTexts = {"Navmark : 100 % of 4 items processed."};
    result.report.vecLabels = {{1, 0, 1, "str_a"}};
    NavmarkCli::ScannedDocument top;
    top.strAddress = "file:///site/index.html";
    top.pathFile = "/site/index.html";
    top.strEncoding = "UTF-8";
    top.strEncodingRule = "meta";
    NavmarkCli::ScannedDocument frame;
    frame.nDocIndex = 1;
    frame.nParentDoc = 0;
    frame.strAddress = "file:///site/big.html";
    frame.content = NavmarkCli::DocumentContent::MissingFile;
    frame.strIncomplete = "file not read: larger than the limit";
    result.vecDocuments = {top, frame};
    result.vecRefusedFrames = {{0, "http://elsewhere.example/", "another domain"}};
    result.vecWarnings = {"a warning", "another warning"};
    result.vecWrittenFiles = {"/out/index.html"};
    NavmarkCli::MarksReport marks;
    marks.pathFile = "/out/marks.png";
    marks.nWidth = 800;
    marks.nHeight = 600;
    marks.vecBadges = {{0, {1.5, 2, 30.25, 14}, {0, 0, 12, 14}}};
    marks.vecUnmarked = {{1, "hidden"}, {7, "gone"}};
    result.optMarks = marks;
    return result;
}

// The answer carries both the scan and a change whatever bWholeList says, so the two JSON cases
// differ only in the flag. optScan is filled first because the change and the marks are read out
// of it.
NavmarkShell::Answer SampleAnswer(bool bWholeList) {
    NavmarkShell::Answer answer;
    answer.strMessage = "typed into 1";
    answer.optScan = NavmarkShell::PageScan{SampleResult()};
    answer.bWholeList = bWholeList;
    answer.vecChanges = {{NavmarkShell::ItemChange::What::Changed,
                          answer.optScan->result.report.vecItems[1],
                          "was",
                          {}}};
    answer.optMarks = answer.optScan->result.optMarks;
    return answer;
}

struct OutputCase {
    const char* pszName;
    std::function<std::string()> fnFormat;
};

class OutputAllocationTest : public testing::TestWithParam<std::tuple<OutputCase, Exhaustion>> {};

// The clean text is made before the allocator is armed. A run that ends in std::bad_alloc leaves
// strOut unassigned and is not compared; a run that returns normally, even after a failed
// allocation, must give the complete text, so a swallowed failure cannot shorten the output
// unnoticed.
TEST_P(OutputAllocationTest, EndsInBadAllocOrWritesTheWholeOutput) {
    const auto& [test, exhaustion] = GetParam();
    const std::string strClean = test.fnFormat();
    std::string strOut;
    SweepAllocations(
        exhaustion, [&] { strOut = test.fnFormat(); },
        [&](bool bOutOfMemory) {
            if (!bOutOfMemory) {
                EXPECT_EQ(strOut, strClean);
            }
        });
}

// Six formats under two kinds of exhaustion give twelve tests, with names joined from both parts,
// such as JsonOnce or AnswerTextFromThenOn.
INSTANTIATE_TEST_SUITE_P(
    Formats, OutputAllocationTest,
    testing::Combine(
        testing::Values(
            OutputCase{"Json", [] { return NavmarkCli::FormatJson(SampleResult()); }},
            OutputCase{"Table", [] { return NavmarkCli::FormatTable(SampleResult(), true); }},
            OutputCase{"Tsv", [] { return NavmarkCli::FormatTsv(SampleResult(), true); }},
            OutputCase{"AnswerJson",
                       [] { return NavmarkShell::FormatAnswerJson(SampleAnswer(true)); }},
            OutputCase{"AnswerJsonOfChanges",
                       [] { return NavmarkShell::FormatAnswerJson(SampleAnswer(false)); }},
            OutputCase{"AnswerText",
                       [] { return NavmarkShell::FormatAnswerText(SampleAnswer(true)); }}),
        testing::Values(Exhaustion::Once, Exhaustion::FromThenOn)),
    [](const auto& paramInfo) {
        return std::string(std::get<0>(paramInfo.param).pszName) +
               NameOf(std::get<1>(paramInfo.param));
    });

// A small site of its own: a page with a frame, links and a form.
class ProgramAllocationTest : public testing::TestWithParam<Exhaustion> {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_path =
            std::filesystem::temp_directory_path() / ("navmark-oom-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // disk before a program opens it.
        std::ofstream(m_path / "page.html")
            << "<title>t</title><a href=a.html>First</a><form><input name=q><select><option>"
               "One</select></form><iframe src=frame.html></iframe>";
        std::ofstream(m_path / "frame.html") << "<a href=b.html>Second &eacute;</a>";
    }
    void TearDown() override { std::filesystem::remove_all(m_path); }
    std::string Page() const { return (m_path / "page.html").string(); }

private:
    std::filesystem::path m_path;
};

TEST_P(ProgramAllocationTest, NavmarkScanReportsOutOfMemory) {
    // Kept in a variable because argv holds a pointer into this string for every run of the sweep.
    const std::string strPage = Page();
    const char* const argv[] = {"navmark-scan", "--json", strPage.c_str()};
    const auto run = [&](FixedOutput& out, FixedOutput& err) {
        return NavmarkCli::RunNavmarkScan(3, argv, out.Stream(), err.Stream(), false);
    };
    FixedOutput cleanOut;
    FixedOutput cleanErr;
    ASSERT_EQ(run(cleanOut, cleanErr), 0) << cleanErr.Text();
    // Both outputs are made before the sweep arms the allocator and made anew in check, after it
    // is disarmed. Each run thus starts with empty buffers, and their own allocation is never the
    // one that fails.
    std::optional<FixedOutput> optOut(std::in_place);
    std::optional<FixedOutput> optErr(std::in_place);
    int nExit = -1;
    SweepAllocations(
        GetParam(), [&] { nExit = run(*optOut, *optErr); },
        [&](bool bOutOfMemory) {
            EXPECT_FALSE(bOutOfMemory) << "the program reports it";
            // An allocation may fail and the program still succeed, but then its output must match
            // the clean run. Otherwise it must exit with 1 and leave standard output empty, so
            // that no partial JSON is written.
            if (nExit == 0) {
                EXPECT_EQ(optOut->Text(), cleanOut.Text());
            } else {
                EXPECT_EQ(nExit, 1);
                EXPECT_EQ(optOut->Text(), "");
                EXPECT_EQ(optErr->Text(), "navmark-scan: error: out of memory\n");
            }
            optOut.emplace();
            optErr.emplace();
        });
}

TEST_P(ProgramAllocationTest, NavmarkShellAnswersOutOfMemoryBeforeItEnds) {
    const std::string strRequests =
        "{\"command\": \"open\", \"address\": \"" + Page() +
        "\"}\n{\"command\": \"list\"}\n{\"command\": \"type\", \"item\": 1, \"text\": \"x\"}\n";
    const char* const argv[] = {"navmark-shell", "--json"};
    const auto run = [&](std::istream& in, FixedOutput& out, FixedOutput& err) {
        return NavmarkShell::RunNavmarkShell(2, argv, in, out.Stream(), err.Stream(), false, false);
    };
    FixedOutput cleanOut;
    FixedOutput cleanErr;
    {
        std::istringstream in(strRequests);
        ASSERT_EQ(run(in, cleanOut, cleanErr), 0) << cleanErr.Text();
    }
    const std::string strAnswer(NavmarkShell::OutOfMemoryAnswerJson());
    std::optional<std::istringstream> optIn;
    std::optional<FixedOutput> optOut;
    std::optional<FixedOutput> optErr;
    // A run reads the request stream to some point and writes into both outputs, so all three are
    // replaced between runs. This allocates and is therefore done only while the allocator is
    // disarmed.
    const auto fresh = [&] {
        optIn.emplace(strRequests);
        optOut.emplace();
        optErr.emplace();
    };
    fresh();
    int nExit = -1;
    SweepAllocations(
        GetParam(), [&] { nExit = run(*optIn, *optOut, *optErr); },
        [&](bool bOutOfMemory) {
            EXPECT_FALSE(bOutOfMemory) << "the program reports it";
            const std::string strOut = optOut->Text();
            if (nExit == 0) {
                EXPECT_EQ(strOut, cleanOut.Text());
            } else {
                EXPECT_EQ(nExit, 1);
                // The answers given before, then the one that says why the session ends.
                ASSERT_GE(strOut.size(), strAnswer.size());
                EXPECT_EQ(strOut.substr(strOut.size() - strAnswer.size()), strAnswer);
                // A search with rfind from position 0 can match only at the start, so 0 means
                // "begins with". If strOut has 500 characters and strAnswer 80, the first 420 must
                // open the clean output. When memory ran out before any answer, that part is empty
                // and matches too.
                EXPECT_EQ(
                    cleanOut.Text().rfind(strOut.substr(0, strOut.size() - strAnswer.size()), 0),
                    0u);
                EXPECT_EQ(optErr->Text(), "navmark-shell: error: out of memory\n");
            }
            fresh();
        });
}

INSTANTIATE_TEST_SUITE_P(Exhaustions, ProgramAllocationTest,
                         testing::Values(Exhaustion::Once, Exhaustion::FromThenOn),
                         [](const auto& paramInfo) { return NameOf(paramInfo.param); });

} // namespace
