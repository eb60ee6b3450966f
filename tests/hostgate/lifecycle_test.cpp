// The admitted gate's life: it holds the runtime loader from attach to detach, releases it
// exactly once, and ignores every other notification.
#include "hostgate/host_gate.h"
#include "tests/hostgate/recording_kernel.h"

#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using NavmarkHostGate::HostGate;
using NavmarkHostGate::ReasonProcessAttach;
using NavmarkHostGate::ReasonProcessDetach;
using NavmarkHostGateTest::RecordingKernel;
using NavmarkHostGateTest::TestGuid;
using testing::ElementsAre;
using testing::IsEmpty;

class AdmittedGateTest : public testing::Test {
protected:
    // Brings the gate to the admitted state and then drops the attach's calls, so each test starts
    // with an empty record. The fatal assertion keeps a test body from running on a gate that was
    // refused.
    void SetUp() override {
        m_kernel.SetHostPath("C:\\Program Files\\Internet Explorer\\iexplore.exe");
        ASSERT_TRUE(m_gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessAttach));
        m_kernel.TakeCalls();
    }

    // Declared before the gate, which is constructed on it.
    RecordingKernel m_kernel;
    HostGate<RecordingKernel> m_gate{m_kernel};
};

TEST_F(AdmittedGateTest, DetachReleasesTheRuntimeLoaderOnce) {
    EXPECT_TRUE(m_gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessDetach));
    EXPECT_THAT(m_kernel.Calls(), ElementsAre("FreeLibrary(mscoree)"));
}

// Three rounds of both exports may leave nothing but lookups in the record, so a LoadLibraryA or
// FreeLibrary among them fails the prefix check.
TEST_F(AdmittedGateTest, ExportsNeitherLoadNorReleaseTheRuntimeLoader) {
    const TestGuid guid{};
    void* pOut = nullptr;
    for (int nCall = 0; nCall < 3; ++nCall) {
        m_gate.GetClassObject(guid, guid, &pOut);
        m_gate.CanUnloadNow();
    }
    for (const std::string& strCall : m_kernel.Calls()) {
        EXPECT_THAT(strCall, testing::StartsWith("GetProcAddress(mscoree, "));
    }
    EXPECT_TRUE(m_gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessDetach));
    // The lookups are still in the record, so only its last entry belongs to the detach.
    EXPECT_EQ(m_kernel.Calls().back(), "FreeLibrary(mscoree)");
}

// Thread notifications (switched off at admission, so they should not come) and unknown
// reasons keep the gate loaded and ask the kernel nothing.
class OtherReasonTest : public testing::TestWithParam<std::uint32_t> {};

// Sends the reason twice, before and after admission. The attach in between also shows that an
// early notification does not spoil a later admission.
TEST_P(OtherReasonTest, KeepsTheGateLoadedAndDoesNothing) {
    RecordingKernel kernel;
    kernel.SetHostPath("C:\\Program Files\\Internet Explorer\\iexplore.exe");
    HostGate gate(kernel);
    EXPECT_TRUE(gate.OnLibraryEntry(&RecordingKernel::GateModule, GetParam()));
    EXPECT_THAT(kernel.TakeCalls(), IsEmpty());

    ASSERT_TRUE(gate.OnLibraryEntry(&RecordingKernel::GateModule, ReasonProcessAttach));
    kernel.TakeCalls();
    EXPECT_TRUE(gate.OnLibraryEntry(&RecordingKernel::GateModule, GetParam()));
    EXPECT_THAT(kernel.Calls(), IsEmpty());
}

// Windows itself uses the reasons 0 to 3, so 4 is the first unknown one and 0xFFFFFFFF the largest
// the parameter can hold.
INSTANTIATE_TEST_SUITE_P(HostGate, OtherReasonTest,
                         testing::Values(NavmarkHostGate::ReasonThreadAttach,
                                         NavmarkHostGate::ReasonThreadDetach, 4u, 0xFFFFFFFFu));

} // namespace
