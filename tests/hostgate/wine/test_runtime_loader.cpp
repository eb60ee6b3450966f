// mscoree.dll for the Wine tests: a runtime loader that records the class-object requests it
// receives, answers what the test host chose, and announces its own attach and detach. Built
// three times: complete, and each time without one of the two class-server exports.
#include "tests/hostgate/wine/gate_host_protocol.h"

#include <objbase.h>

namespace {

using NavmarkGateHost::LoaderRecord;

HRESULT g_hrClassObjectAnswer = S_OK;
HRESULT g_hrUnloadQueryAnswer = S_OK;
LoaderRecord g_record{};
// What DllGetClassObject hands out.
[[maybe_unused]] int g_nClassObject = 0;

void WriteLine(const char* pszLine) {
    DWORD nWritten = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), pszLine, static_cast<DWORD>(lstrlenA(pszLine)),
              &nWritten, nullptr);
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "\n", 1, &nWritten, nullptr);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE /*hSelf*/, DWORD dwReason, LPVOID /*pReserved*/) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        WriteLine(NavmarkGateHost::LineLoaderAttach);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        WriteLine(NavmarkGateHost::LineLoaderDetach);
    }
    return TRUE;
}

#ifdef NAVMARK_LOADER_HAS_CLASS_OBJECT
extern "C" __declspec(dllexport) HRESULT WINAPI
    DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    ++g_record.nClassObjectCalls;
    g_record.pClassId = &rclsid;
    g_record.pInterfaceId = &riid;
    g_record.ppv = ppv;
    g_record.pWritten = &g_nClassObject;
    *ppv = &g_nClassObject;
    return g_hrClassObjectAnswer;
}
#endif

#ifdef NAVMARK_LOADER_HAS_UNLOAD_QUERY
extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() {
    ++g_record.nUnloadQueryCalls;
    return g_hrUnloadQueryAnswer;
}
#endif

extern "C" __declspec(dllexport) void WINAPI
    NavmarkTestLoaderSetAnswers(HRESULT hrClassObject, HRESULT hrUnloadQuery) {
    g_hrClassObjectAnswer = hrClassObject;
    g_hrUnloadQueryAnswer = hrUnloadQuery;
}

extern "C" __declspec(dllexport) const LoaderRecord* WINAPI NavmarkTestLoaderRecord() {
    return &g_record;
}
