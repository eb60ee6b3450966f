// hostgate.dll: the library entry and the two class-server exports, each handed to the gate's
// decisions with the real kernel operations. The module has no runtime library: its entry point
// is DllMain itself, so nothing but the kernel library is imported.
#include "hostgate/host_gate.h"
#include "hostgate/windows/windows_kernel.h"

namespace {

// Both are constant-initialised: no start-up code runs before the entry.
constinit NavmarkHostGate::WindowsKernel g_kernel;
constinit NavmarkHostGate::HostGate<NavmarkHostGate::WindowsKernel> g_gate{g_kernel};

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hSelf, DWORD dwReason, LPVOID /*pReserved*/) {
    return g_gate.OnLibraryEntry(hSelf, static_cast<std::uint32_t>(dwReason)) ? TRUE : FALSE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return g_gate.GetClassObject(rclsid, riid, ppv);
}

STDAPI DllCanUnloadNow() {
    return g_gate.CanUnloadNow();
}
