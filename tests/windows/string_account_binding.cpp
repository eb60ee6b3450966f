// Binds the accounting string services (platform/src/oleauto.cpp, compiled for Windows) in place
// of OLEAUT32's, so that the Windows test programs check "every string freed exactly once" as
// the Linux ones do. Before main, every import from OLEAUT32 of the test program and of the
// project's DLLs it loaded is pointed at the account's function of the same name; an import the
// account does not serve ends the program, so that no string can pass the account unseen. The
// shipped DLL itself is unchanged: only this process's import table is rewritten.
#include "navmark_platform/oleauto.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct AccountFunction {
    const char* pszName;
    FARPROC pfnAccount;
};

template <class Function>
FARPROC AsProc(Function* pfn) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(pfn));
}

const AccountFunction g_accountFunctions[] = {
    {"SysAllocString", AsProc(&SysAllocString)}, {"SysAllocStringLen", AsProc(&SysAllocStringLen)},
    {"SysFreeString", AsProc(&SysFreeString)},   {"SysStringLen", AsProc(&SysStringLen)},
    {"VariantInit", AsProc(&VariantInit)},       {"VariantClear", AsProc(&VariantClear)},
};

// The project's DLLs that a test program may load, whose string services the account serves.
const char* const g_projectModules[] = {"NavmarkManagedCpp.dll"};

[[noreturn]] void Fail(const char* pszWhat, const char* pszDetail) {
    std::fprintf(stderr, "string account: %s%s\n", pszWhat, pszDetail);
    std::fflush(stderr);
    std::_Exit(3);
}

template <class T>
T* At(HMODULE hModule, DWORD nOffset) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(hModule) + nOffset);
}

// The account's function for OLEAUT32's function at the address an import slot holds.
FARPROC AccountFor(HMODULE hOleAut, FARPROC pfnImported) {
    for (const AccountFunction& function : g_accountFunctions) {
        if (GetProcAddress(hOleAut, function.pszName) == pfnImported) {
            return function.pfnAccount;
        }
    }
    return nullptr;
}

void BindModule(HMODULE hModule, const char* pszModule, HMODULE hOleAut) {
    const auto* pDos = At<IMAGE_DOS_HEADER>(hModule, 0);
    const auto* pNt = At<IMAGE_NT_HEADERS>(hModule, static_cast<DWORD>(pDos->e_lfanew));
    const IMAGE_DATA_DIRECTORY& imports =
        pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return;
    }
    for (auto* pDescriptor = At<IMAGE_IMPORT_DESCRIPTOR>(hModule, imports.VirtualAddress);
         pDescriptor->Name != 0; ++pDescriptor) {
        if (_stricmp(At<const char>(hModule, pDescriptor->Name), "OLEAUT32.dll") != 0) {
            continue;
        }
        for (auto* pSlot = At<IMAGE_THUNK_DATA>(hModule, pDescriptor->FirstThunk);
             pSlot->u1.Function != 0; ++pSlot) {
            const auto pfnImported = reinterpret_cast<FARPROC>(pSlot->u1.Function);
            const FARPROC pfnAccount = AccountFor(hOleAut, pfnImported);
            if (pfnAccount == nullptr) {
                Fail("an OLEAUT32 import that the account does not serve, in ", pszModule);
            }
            DWORD nProtection = 0;
            if (!VirtualProtect(&pSlot->u1.Function, sizeof pSlot->u1.Function, PAGE_READWRITE,
                                &nProtection)) {
                Fail("cannot write an import slot of ", pszModule);
            }
            pSlot->u1.Function = reinterpret_cast<decltype(pSlot->u1.Function)>(pfnAccount);
            VirtualProtect(&pSlot->u1.Function, sizeof pSlot->u1.Function, nProtection,
                           &nProtection);
        }
    }
}

// Runs while the program's static objects are made, before any test allocates a string.
const bool g_bBound = [] {
    const HMODULE hOleAut = LoadLibraryA("OLEAUT32.dll");
    if (hOleAut == nullptr) {
        Fail("OLEAUT32.dll cannot be loaded", "");
    }
    BindModule(GetModuleHandleA(nullptr), "the test program", hOleAut);
    for (const char* pszModule : g_projectModules) {
        if (const HMODULE hModule = GetModuleHandleA(pszModule)) {
            BindModule(hModule, pszModule, hOleAut);
        }
    }
    return true;
}();

} // namespace
