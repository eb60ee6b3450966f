// The real hostgate.dll in real processes under Wine: the test host, copied under each case's
// name and folder, loads it and reports what happened; the rows are those the unit tests run
// against the recording kernel.
#include "tests/hostgate/gate_cases.h"
#include "tests/hostgate/wine/gate_host_protocol.h"
#include "tests/hostgate/wine/host_process.h"
#include "tests/hostgate/wine/host_staging.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace NavmarkGateHost;
using NavmarkHostGateCases::AdmissionCase;
using NavmarkHostGateCases::ExportCase;
using NavmarkHostGateCases::RuntimeLoaderForm;

// Matches the "1" and "0" that the host's bool Report prints, since report values are compared as
// text. It also stands in for a call count of one or none.
std::string Flag(bool bValue) {
    return bValue ? "1" : "0";
}

// Has to format exactly as the host's own Hex does, because results are compared as strings. The
// cast through uint32_t keeps a negative result at eight digits: -1 becomes 0xFFFFFFFF. The text
// also travels to the host as an argument, where strtoul in base 16 accepts the 0x prefix.
std::string Hex(std::int32_t nResult) {
    char szText[16];
    std::snprintf(szText, sizeof szText, "0x%08lX",
                  static_cast<unsigned long>(static_cast<std::uint32_t>(nResult)));
    return szText;
}

// What every run shows: the gate was there to load, and it was refused by its own entry or
// admitted with the runtime loader; an admitted gate released the runtime loader exactly once.
void ExpectLoadOutcome(const HostReport& report, bool bAdmitted) {
    // The host returns 1 only for an admission-case argument, which neither test passes, so
    // another code here means that the process ended abnormally.
    EXPECT_EQ(report.nExitCode, 0u);
    EXPECT_EQ(report.Value(KeyGateFound), "1");
    EXPECT_EQ(report.Value(KeyLoaded), Flag(bAdmitted));
    EXPECT_EQ(report.Value(KeyRuntimeLoaded), Flag(bAdmitted));
    // A refused host returns right after its load lines, so the ordinal and release keys checked
    // below would all read "(none)".
    if (!bAdmitted) {
        EXPECT_EQ(report.Count(LineLoaderAttach), 0u);
        return;
    }
    EXPECT_EQ(report.Value(KeyOrdinals), "match");
    EXPECT_EQ(report.Count(LineLoaderAttach), 1u);
    EXPECT_EQ(report.Value(KeyRuntimeAfterGateUnload), "1") << "released more than once";
    EXPECT_EQ(report.Value(KeyRuntimeAfterHostRelease), "0") << "never released";
    EXPECT_EQ(report.Count(LineLoaderDetach), 1u);
    // Position gives npos for an absent line, which is larger than any index. A missing detach
    // line would therefore satisfy this comparison, and the count above is what catches it.
    const std::string strAfterGate = std::string(KeyRuntimeAfterGateUnload) + "=1";
    EXPECT_LT(report.Position(strAfterGate), report.Position(LineLoaderDetach));
}

// The rows left out here are those a process under Wine cannot start; gate_stage prepares them for
// a start from outside.
std::vector<AdmissionCase> StartableAdmissionCases() {
    std::vector<AdmissionCase> vecCases;
    for (const AdmissionCase& admission : NavmarkHostGateCases::AdmissionCases) {
        if (NavmarkHostGateCases::IsStartableFromProcess(admission)) {
            vecCases.push_back(admission);
        }
    }
    return vecCases;
}

class AdmissionProcessTest : public testing::TestWithParam<AdmissionCase> {};

TEST_P(AdmissionProcessTest, GateLoadsOnlyIntoTheBrowserHost) {
    const AdmissionCase& admission = GetParam();
    const std::string strHostPath = NavmarkHostGateCases::MakeHostPath(
        FreshCaseFolder("admission", admission.strName), admission);
    // The loader is complete for every row, so a refusal cannot come from a missing runtime loader
    // or export.
    StageHost(strHostPath, RuntimeLoaderForm::Complete);

    const HostReport report = RunHost(strHostPath, "");

    SCOPED_TRACE(report.Text());
    // Confirms that Windows reports the very path the row describes; otherwise the outcome below
    // would belong to another path.
    EXPECT_EQ(report.Value(KeyHostPath), strHostPath);
    ExpectLoadOutcome(report, admission.bAdmitted);
}

// strName becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores. It also names the staging folder.
INSTANTIATE_TEST_SUITE_P(HostGate, AdmissionProcessTest,
                         testing::ValuesIn(StartableAdmissionCases()),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.strName); });

class ExportProcessTest : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportProcessTest, ExportsPassTheRuntimeLoaderThrough) {
    const ExportCase& exportCase = GetParam();
    const std::string strHostPath =
        FreshCaseFolder("exports", exportCase.strName) + "\\Internet Explorer\\iexplore.exe";
    StageHost(strHostPath, exportCase.loader);

    const HostReport report =
        RunHost(strHostPath, "exports " + Hex(exportCase.nLoaderClassObjectAnswer) + " " +
                                 Hex(exportCase.nLoaderUnloadAnswer));

    SCOPED_TRACE(report.Text());
    ExpectLoadOutcome(report, exportCase.bAdmitted);
    if (!exportCase.bAdmitted) {
        // A refused gate is gone from the process: its exports are out of reach.
        EXPECT_EQ(report.Value(KeyClassObjectResult), "(none)");
        return;
    }
    EXPECT_EQ(report.Value(KeyClassObjectResult), Hex(exportCase.nClassObjectResult));
    // The host compares addresses as well as contents, so a gate that forwarded copies of the
    // arguments would be reported as "changed".
    EXPECT_EQ(report.Value(KeyClassObjectArguments),
              exportCase.bOutPointerWritten ? "unchanged" : "not_received");
    EXPECT_EQ(report.Value(KeyOutPointer),
              exportCase.bOutPointerWritten ? "written_by_loader" : "untouched");
    EXPECT_EQ(report.Value(KeyUnloadResult), Hex(exportCase.nUnloadResult));
    const bool bUnloadAsked = exportCase.loader != RuntimeLoaderForm::WithoutUnloadQuery;
    // The expected text is "class object calls,unload calls". A written out-pointer with a loader
    // lacking the unload query gives "1,0".
    EXPECT_EQ(report.Value(KeyLoaderCalls),
              Flag(exportCase.bOutPointerWritten) + "," + Flag(bUnloadAsked));
}

INSTANTIATE_TEST_SUITE_P(HostGate, ExportProcessTest,
                         testing::ValuesIn(NavmarkHostGateCases::ExportCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.strName); });

} // namespace
