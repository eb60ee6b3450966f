// The gate's kernel operations, carried out by the Windows kernel library.
#pragma once

#include <cstdint>
#include <objbase.h>
#include <windows.h>

namespace NavmarkHostGate {

// Each member passes its arguments unchanged to the kernel function of the same name. The leading
// :: is needed: without it the member would call itself. The struct holds no state, so a global
// instance needs no start-up code.
struct WindowsKernel {
    using ModuleHandle = HMODULE;
    using ProcAddress = FARPROC;
    using Guid = GUID;
    using ClassObjectExport = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, LPVOID*);
    using UnloadQueryExport = HRESULT(STDAPICALLTYPE*)();

    DWORD GetModuleFileNameA(HMODULE hModule, char* pBuffer, std::uint32_t nSize) const {
        return ::GetModuleFileNameA(hModule, pBuffer, nSize);
    }
    int lstrcmpiA(const char* pFirst, const char* pSecond) const {
        return ::lstrcmpiA(pFirst, pSecond);
    }
    HMODULE LoadLibraryA(const char* pName) const { return ::LoadLibraryA(pName); }
    BOOL DisableThreadLibraryCalls(HMODULE hModule) const {
        return ::DisableThreadLibraryCalls(hModule);
    }
    FARPROC GetProcAddress(HMODULE hModule, const char* pName) const {
        // The address comes back as a generic FARPROC; HostGate casts it to an export type above,
        // whose calling convention must match.
        return ::GetProcAddress(hModule, pName);
    }
    BOOL FreeLibrary(HMODULE hModule) const { return ::FreeLibrary(hModule); }
};

} // namespace NavmarkHostGate
