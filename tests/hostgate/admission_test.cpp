// Which hosts the gate admits itself into, and what it asks of the kernel to decide.
#include "hostgate/host_gate.h"
#include "tests/hostgate/gate_cases.h"
#include "tests/hostgate/recording_kernel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using NavmarkHostGate::HostGate;
using NavmarkHostGate::ReasonProcessAttach;
using NavmarkHostGate::ReasonProcessDetach;
using NavmarkHostGateCases::AdmissionCase;
using NavmarkHostGateCases::HostPathForm;
using NavmarkHostGateTest::RecordingKernel;
using testing::ElementsAre;
using testing::IsEmpty;

// The text RecordingKernel logs for the gate's path query. A null module asks Windows for the path
// of the process's own executable, and 260 is the size of the gate's buffer.
const std::string PathCall = "GetModuleFileNameA(null, 260)";

class AdmissionTest : public testing::TestWithParam<AdmissionCase> {};

// Runs one row through attach and detach. The recorded calls show where the gate stopped: after
// the path query, after the name comparison, or with the runtime loader held.
TEST_P(AdmissionTest, AdmitsOnlyTheBrowserHost) {
    const AdmissionCase& admission = GetParam();
    const std::string strPath = NavmarkHostGateCases::MakeHostPath("C:", admission);
    RecordingKernel kernel;
    kernel.SetHostPath(strPath);
    HostGate gate(kernel);

    EXPECT_EQ(gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessAttach),
              admission.bAdmitted)
        << strPath;

    // The gate compares only what follows the last backslash, in its original spelling: the row
    // FolderNamedLikeHost must give "lstrcmpiA(host.exe, iexplore.exe)" although its folder is
    // called iexplore.exe.
    const std::string strCompare =
        "lstrcmpiA(" + std::string(admission.strFile) + ", iexplore.exe)";
    if (admission.bAdmitted) {
        // The order matters: mscoree.dll is loaded only after the name has matched. Taking the
        // calls also empties the record, so that the check after detach sees the detach alone.
        EXPECT_THAT(kernel.TakeCalls(),
                    ElementsAre(PathCall, strCompare, "LoadLibraryA(mscoree.dll)",
                                "DisableThreadLibraryCalls(hostgate)"));
    } else if (strPath.size() >= NavmarkHostGateCases::HostPathLimit) {
        // Refused before any comparison: the path did not fit the buffer.
        EXPECT_THAT(kernel.TakeCalls(), ElementsAre(PathCall));
    } else {
        // A wrong name ends here, without a LoadLibraryA: a host that is not admitted never gets
        // the runtime loader into its process.
        EXPECT_THAT(kernel.TakeCalls(), ElementsAre(PathCall, strCompare));
    }

    // A refused load holds nothing, so its detach releases nothing.
    EXPECT_TRUE(gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessDetach));
    if (admission.bAdmitted) {
        EXPECT_THAT(kernel.Calls(), ElementsAre("FreeLibrary(mscoree)"));
    } else {
        EXPECT_THAT(kernel.Calls(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(HostGate, AdmissionTest,
                         testing::ValuesIn(NavmarkHostGateCases::AdmissionCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.strName); });

// The table's long paths have the shape their names promise.
TEST(AdmissionCasesTest, LongPathsHaveTheirShape) {
    for (const AdmissionCase& admission : NavmarkHostGateCases::AdmissionCases) {
        const std::string strPath = NavmarkHostGateCases::MakeHostPath("C:", admission);
        // The folder is padded to 260 characters, and the backslash and iexplore.exe add 13, which
        // makes 273.
        if (admission.form == HostPathForm::LongerThanBuffer) {
            EXPECT_GT(strPath.size(), NavmarkHostGateCases::HostPathLimit);
        }
        if (admission.form == HostPathForm::CutAfterAdmittedName) {
            // The folder is padded to 247 characters, so "\iexplore.exe" fills positions 247 to
            // 259 and ".old" falls just outside the buffer. The 13 is the name's 12 characters and
            // its backslash.
            EXPECT_GT(strPath.size(), NavmarkHostGateCases::HostPathLimit);
            // Cut to the buffer, the path would end in the admitted name.
            EXPECT_EQ(strPath.substr(NavmarkHostGateCases::HostPathLimit - 13, 13),
                      "\\iexplore.exe");
        }
    }
}

// The longest path the buffer holds is read and compared; one character more is refused.
struct PathLengthCase {
    std::size_t nLength;
    bool bAdmitted;
};

class PathLengthTest : public testing::TestWithParam<PathLengthCase> {};

TEST_P(PathLengthTest, ReadsEveryPathThatFitsTheBuffer) {
    const std::string strName = "\\iexplore.exe";
    // One folder of f's fills the gap. For 259 that is 259 - 3 - 13 = 243 of them. Lengths below
    // 16 would wrap the unsigned subtraction round.
    std::string strPath = "C:\\" + std::string(GetParam().nLength - 3 - strName.size(), 'f');
    strPath += strName;
    ASSERT_EQ(strPath.size(), GetParam().nLength);
    RecordingKernel kernel;
    kernel.SetHostPath(strPath);
    HostGate gate(kernel);

    EXPECT_EQ(gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessAttach),
              GetParam().bAdmitted);
}

// The limit is 259 because the 260-character buffer must also hold the terminating zero. For 260
// and 261 alike the recording kernel returns 260, the full buffer size, which is the sign that the
// path did not fit.
INSTANTIATE_TEST_SUITE_P(HostGate, PathLengthTest,
                         testing::Values(PathLengthCase{258, true}, PathLengthCase{259, true},
                                         PathLengthCase{260, false}, PathLengthCase{261, false}),
                         [](const auto& caseInfo) {
                             return std::to_string(caseInfo.param.nLength);
                         });

// Without a host path the recording kernel returns 0 and leaves the buffer alone, so the gate must
// stop before it compares anything.
TEST(UnreadableHostPathTest, RefusesTheLoad) {
    RecordingKernel kernel;
    kernel.SetHostPath(std::nullopt);
    HostGate gate(kernel);

    EXPECT_FALSE(gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessAttach));
    EXPECT_THAT(kernel.Calls(), ElementsAre(PathCall));
}

// The name matches but LoadLibraryA returns null. The record is read after both notifications, so
// it shows that the failed load is followed neither by DisableThreadLibraryCalls nor, at detach,
// by FreeLibrary.
TEST(MissingRuntimeLoaderTest, RefusesTheBrowserHost) {
    RecordingKernel kernel;
    kernel.SetHostPath("C:\\Program Files\\Internet Explorer\\iexplore.exe");
    kernel.SetRuntimeLoaderPresent(false);
    HostGate gate(kernel);

    EXPECT_FALSE(gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessAttach));
    EXPECT_TRUE(gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessDetach));
    EXPECT_THAT(kernel.Calls(), ElementsAre(PathCall, "lstrcmpiA(iexplore.exe, iexplore.exe)",
                                            "LoadLibraryA(mscoree.dll)"));
}

} // namespace
