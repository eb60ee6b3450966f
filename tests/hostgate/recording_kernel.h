// A stand-in for the kernel library that the host gate's decisions are driven with: it plays a
// chosen host path, runtime loader and loader exports, and records every call it receives.
#pragma once

#include "hostgate/kernel_operations.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace NavmarkHostGateTest {

// A loaded module; handles are the addresses of these.
struct TestModule {
    std::string_view strName;
};

struct TestGuid {
    std::uint32_t nData1;
    std::uint16_t nData2;
    std::uint16_t nData3;
    std::array<std::uint8_t, 8> data4;
};

// What the runtime loader's DllGetClassObject export received on its last call.
struct ClassObjectRequest {
    const TestGuid* pClassId = nullptr;
    const TestGuid* pInterfaceId = nullptr;
    void** ppv = nullptr;
};

class RecordingKernel {
public:
    using ModuleHandle = TestModule*;
    using ProcAddress = void (*)();
    using Guid = TestGuid;
    using ClassObjectExport = std::int32_t (*)(const TestGuid&, const TestGuid&, void**);
    using UnloadQueryExport = std::int32_t (*)();

    // The gate's own module and the runtime loader's, as the kernel hands them out.
    static TestModule GateModule;
    static TestModule RuntimeLoaderModule;
    // What the runtime loader's DllGetClassObject writes through the out-pointer.
    static int LoaderClassObject;

    RecordingKernel();
    ~RecordingKernel();
    RecordingKernel(const RecordingKernel&) = delete;
    RecordingKernel& operator=(const RecordingKernel&) = delete;

    // The executable's path; nullopt makes it unreadable.
    void SetHostPath(std::optional<std::string> optPath) { m_optHostPath = std::move(optPath); }
    void SetRuntimeLoaderPresent(bool bPresent) { m_bRuntimeLoaderPresent = bPresent; }
    void SetLoaderExports(bool bClassObject, bool bUnloadQuery) {
        m_bHasClassObjectExport = bClassObject;
        m_bHasUnloadQueryExport = bUnloadQuery;
    }
    void SetLoaderAnswers(std::int32_t nClassObject, std::int32_t nUnload) {
        m_nClassObjectAnswer = nClassObject;
        m_nUnloadAnswer = nUnload;
    }

    // Every kernel call so far, as "Name(arguments)", and the runtime loader's export calls.
    const std::vector<std::string>& Calls() const { return m_vecCalls; }
    std::vector<std::string> TakeCalls() { return std::exchange(m_vecCalls, {}); }
    int ClassObjectCalls() const { return m_nClassObjectCalls; }
    int UnloadQueryCalls() const { return m_nUnloadQueryCalls; }
    const ClassObjectRequest& LastClassObjectRequest() const { return m_lastRequest; }

    // The kernel operations. GetModuleFileNameA behaves as the kernel does on a path that
    // does not fit: it fills the whole buffer without a terminator and returns its size.
    std::uint32_t GetModuleFileNameA(ModuleHandle hModule, char* pBuffer, std::uint32_t nSize);
    int lstrcmpiA(const char* pFirst, const char* pSecond);
    ModuleHandle LoadLibraryA(const char* pName);
    int DisableThreadLibraryCalls(ModuleHandle hModule);
    ProcAddress GetProcAddress(ModuleHandle hModule, const char* pName);
    int FreeLibrary(ModuleHandle hModule);

private:
    static std::int32_t LoaderGetClassObject(const TestGuid& rclsid, const TestGuid& riid,
                                             void** ppv);
    static std::int32_t LoaderCanUnloadNow();
    static std::string NameOf(ModuleHandle hModule);

    std::optional<std::string> m_optHostPath;
    bool m_bRuntimeLoaderPresent = true;
    bool m_bHasClassObjectExport = true;
    bool m_bHasUnloadQueryExport = true;
    std::int32_t m_nClassObjectAnswer = 0;
    std::int32_t m_nUnloadAnswer = 0;
    std::vector<std::string> m_vecCalls;
    int m_nClassObjectCalls = 0;
    int m_nUnloadQueryCalls = 0;
    ClassObjectRequest m_lastRequest;
};

static_assert(NavmarkHostGate::KernelOperations<RecordingKernel>);

} // namespace NavmarkHostGateTest
