// What the gate's two exports return for each runtime loader, and what they pass on to it.
#include "hostgate/host_gate.h"
#include "tests/hostgate/gate_cases.h"
#include "tests/hostgate/recording_kernel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using NavmarkHostGate::HostGate;
using NavmarkHostGate::ReasonProcessAttach;
using NavmarkHostGateCases::ExportCase;
using NavmarkHostGateCases::RuntimeLoaderForm;
using NavmarkHostGateTest::RecordingKernel;
using NavmarkHostGateTest::TestGuid;
using testing::ElementsAre;
using testing::IsEmpty;

// The tests compare the addresses of these two, not their contents, to show that the gate hands on
// the caller's own references.
constexpr TestGuid ClassId = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr TestGuid InterfaceId = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A kernel whose runtime loader has the case's form, and a gate that has seen process attach
// in the browser host.
struct AttachedGate {
    // The kernel must be fully set up before OnLibraryEntry runs, because the gate reads the host
    // path and loads the runtime loader during that call.
    explicit AttachedGate(const ExportCase& exportCase) {
        kernel.SetHostPath("C:\\Program Files\\Internet Explorer\\iexplore.exe");
        kernel.SetRuntimeLoaderPresent(exportCase.loader != RuntimeLoaderForm::Missing);
        kernel.SetLoaderExports(exportCase.loader != RuntimeLoaderForm::WithoutClassObject,
                                exportCase.loader != RuntimeLoaderForm::WithoutUnloadQuery);
        kernel.SetLoaderAnswers(exportCase.nLoaderClassObjectAnswer,
                                exportCase.nLoaderUnloadAnswer);
        bAdmitted = gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessAttach);
        // Drops the calls made by the attach, so that the tests see only what an export asks for.
        kernel.TakeCalls();
    }

    // Declared before the gate, which is constructed on it.
    RecordingKernel kernel;
    HostGate<RecordingKernel> gate{kernel};
    bool bAdmitted = false;
};

class ExportTest : public testing::TestWithParam<ExportCase> {};

// The out-pointer starts at the address of a local variable, which no loader would return. The
// test can therefore tell an untouched pointer from one that was written, even written with null.
TEST_P(ExportTest, ClassObjectRequestReachesTheLoaderUnchanged) {
    const ExportCase& exportCase = GetParam();
    AttachedGate attached(exportCase);
    ASSERT_EQ(attached.bAdmitted, exportCase.bAdmitted);
    int nCallerValue = 0;
    void* pOut = &nCallerValue;

    EXPECT_EQ(attached.gate.GetClassObject(ClassId, InterfaceId, &pOut),
              exportCase.nClassObjectResult);

    // Being written does not depend on success: in the row LoaderRefuses the loader answers
    // ClassNotAvailable and still sets the pointer, and the gate must pass both on.
    if (exportCase.bOutPointerWritten) {
        EXPECT_EQ(pOut, &RecordingKernel::LoaderClassObject);
        const auto& request = attached.kernel.LastClassObjectRequest();
        EXPECT_EQ(request.pClassId, &ClassId);
        EXPECT_EQ(request.pInterfaceId, &InterfaceId);
        EXPECT_EQ(request.ppv, &pOut);
        EXPECT_EQ(attached.kernel.ClassObjectCalls(), 1);
    } else {
        EXPECT_EQ(pOut, &nCallerValue) << "the out-pointer must stay untouched";
        EXPECT_EQ(attached.kernel.ClassObjectCalls(), 0);
    }
    // Depends on admission and not on the export being there: a lookup that finds nothing is
    // recorded too, and the gate then answers Fail itself.
    if (exportCase.bAdmitted) {
        EXPECT_THAT(attached.kernel.Calls(),
                    ElementsAre("GetProcAddress(mscoree, DllGetClassObject)"));
    } else {
        EXPECT_THAT(attached.kernel.Calls(), IsEmpty());
    }
}

TEST_P(ExportTest, UnloadQueryAnswerReachesTheCallerUnchanged) {
    const ExportCase& exportCase = GetParam();
    AttachedGate attached(exportCase);
    ASSERT_EQ(attached.bAdmitted, exportCase.bAdmitted);

    // For LoaderWithoutUnloadQuery the loader's set answer is False but the expected result is Ok,
    // so the Ok can only be the gate's own answer.
    EXPECT_EQ(attached.gate.CanUnloadNow(), exportCase.nUnloadResult);

    // The loader is asked when its unload export exists, whatever became of the class object
    // export.
    const bool bLoaderAsked = exportCase.loader == RuntimeLoaderForm::Complete ||
                              exportCase.loader == RuntimeLoaderForm::WithoutClassObject;
    EXPECT_EQ(attached.kernel.UnloadQueryCalls(), bLoaderAsked ? 1 : 0);
    if (exportCase.bAdmitted) {
        EXPECT_THAT(attached.kernel.Calls(),
                    ElementsAre("GetProcAddress(mscoree, DllCanUnloadNow)"));
    } else {
        EXPECT_THAT(attached.kernel.Calls(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(HostGate, ExportTest, testing::ValuesIn(NavmarkHostGateCases::ExportCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.strName); });

// Every call looks the export up afresh: an export that is gone answers as a missing one.
TEST(ExportLookupTest, IsMadeOnEveryCall) {
    // Row 1 is LoaderRefuses, whose answers ClassNotAvailable and False both differ from the
    // gate's own Fail and Ok. With row 0 the unload query would answer Ok before and after the
    // exports vanish, so reordering the table can weaken this test.
    AttachedGate attached(NavmarkHostGateCases::ExportCases[1]);
    ASSERT_TRUE(attached.bAdmitted);
    void* pOut = nullptr;
    EXPECT_EQ(attached.gate.GetClassObject(ClassId, InterfaceId, &pOut),
              NavmarkHostGateCases::ClassNotAvailable);
    EXPECT_EQ(attached.gate.CanUnloadNow(), NavmarkHostGateCases::False);

    attached.kernel.SetLoaderExports(false, false);
    // The first request left the loader's object here. Resetting it lets the check below show that
    // the second request writes nothing.
    pOut = nullptr;
    EXPECT_EQ(attached.gate.GetClassObject(ClassId, InterfaceId, &pOut),
              NavmarkHostGateCases::Fail);
    EXPECT_EQ(pOut, nullptr);
    EXPECT_EQ(attached.gate.CanUnloadNow(), NavmarkHostGateCases::Ok);

    // Four calls, four lookups: an address kept from the first round would leave the last two out.
    EXPECT_THAT(attached.kernel.Calls(), ElementsAre("GetProcAddress(mscoree, DllGetClassObject)",
                                                     "GetProcAddress(mscoree, DllCanUnloadNow)",
                                                     "GetProcAddress(mscoree, DllGetClassObject)",
                                                     "GetProcAddress(mscoree, DllCanUnloadNow)"));
}

// A gate that never saw process attach holds no runtime loader and asks the kernel nothing.
TEST(UnattachedGateTest, AnswersWithoutTheKernel) {
    RecordingKernel kernel;
    HostGate gate(kernel);
    int nCallerValue = 0;
    void* pOut = &nCallerValue;

    // These are the same answers as in the row LoaderMissing, since in both cases the gate holds
    // no module.
    EXPECT_EQ(gate.GetClassObject(ClassId, InterfaceId, &pOut), NavmarkHostGateCases::Fail);
    EXPECT_EQ(pOut, &nCallerValue);
    EXPECT_EQ(gate.CanUnloadNow(), NavmarkHostGateCases::Ok);
    EXPECT_THAT(kernel.Calls(), IsEmpty());
}

} // namespace
