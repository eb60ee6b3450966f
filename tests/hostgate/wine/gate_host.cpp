// The test host program: copied under the names and into the folders of the gate's cases, it
// loads the real hostgate.dll from its own folder and reports, one "key=value" line each, what
// happened in this process. Arguments:
//   (none)                          the load, then the runtime loader's release at unload
//   exports <hex answer> <hex answer>  also calls both exports, the test runtime loader
//                                   answering the first to DllGetClassObject and the second
//                                   to DllCanUnloadNow
//   admission-case <name>           checks the load against that row of the admission table
//                                   and exits 1 when it differs
#include "tests/hostgate/gate_cases.h"
#include "tests/hostgate/wine/gate_host_protocol.h"

#include <cstdio>
#include <cstdlib>
#include <objbase.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace NavmarkGateHost;

void Report(std::string_view strKey, std::string_view strValue) {
    const std::string strLine = std::string(strKey) + "=" + std::string(strValue) + "\n";
    DWORD nWritten = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), strLine.data(), static_cast<DWORD>(strLine.size()),
              &nWritten, nullptr);
}

void Report(std::string_view strKey, bool bValue) {
    Report(strKey, std::string_view(bValue ? "1" : "0"));
}

std::string Hex(HRESULT hr) {
    char szText[16];
    std::snprintf(szText, sizeof szText, "0x%08lX", static_cast<unsigned long>(hr));
    return szText;
}

bool IsRuntimeLoaderLoaded() {
    return GetModuleHandleA("mscoree.dll") != nullptr;
}

std::string OwnPath() {
    std::vector<char> vecBuffer(32768);
    const DWORD nLength =
        GetModuleFileNameA(nullptr, vecBuffer.data(), static_cast<DWORD>(vecBuffer.size()));
    return std::string(vecBuffer.data(), nLength);
}

template <class Fn>
Fn ExportOf(HMODULE hModule, const char* pszName) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, pszName)));
}

// The ordinals of the export directory lead to the same entries as the names.
void ReportOrdinals(HMODULE hGate) {
    const bool bMatch =
        GetProcAddress(hGate, MAKEINTRESOURCEA(1)) == GetProcAddress(hGate, "DllCanUnloadNow") &&
        GetProcAddress(hGate, MAKEINTRESOURCEA(2)) == GetProcAddress(hGate, "DllGetClassObject") &&
        GetProcAddress(hGate, MAKEINTRESOURCEA(1)) != nullptr &&
        GetProcAddress(hGate, MAKEINTRESOURCEA(2)) != nullptr &&
        GetProcAddress(hGate, MAKEINTRESOURCEA(3)) == nullptr;
    Report(KeyOrdinals, std::string_view(bMatch ? "match" : "differ"));
}

void CallExports(HMODULE hGate, HRESULT hrClassObjectAnswer, HRESULT hrUnloadAnswer) {
    const HMODULE hLoader = GetModuleHandleA("mscoree.dll");
    ExportOf<SetLoaderAnswersFn>(hLoader, SetLoaderAnswersName)(hrClassObjectAnswer,
                                                                hrUnloadAnswer);
    const LoaderRecord* pRecord = ExportOf<GetLoaderRecordFn>(hLoader, GetLoaderRecordName)();

    using ClassObjectFn = HRESULT(WINAPI*)(REFCLSID, REFIID, LPVOID*);
    using UnloadQueryFn = HRESULT(WINAPI*)();
    const CLSID clsid = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    const IID iid = IID_IClassFactory;
    int nCallerValue = 0;
    void* pOut = &nCallerValue;
    const HRESULT hrClassObject =
        ExportOf<ClassObjectFn>(hGate, "DllGetClassObject")(clsid, iid, &pOut);
    Report(KeyClassObjectResult, Hex(hrClassObject));
    if (pRecord->nClassObjectCalls == 0) {
        Report(KeyClassObjectArguments, std::string_view("not_received"));
    } else {
        const bool bUnchanged = pRecord->pClassId == &clsid && pRecord->pInterfaceId == &iid &&
                                pRecord->ppv == &pOut && IsEqualGUID(*pRecord->pClassId, clsid) &&
                                IsEqualGUID(*pRecord->pInterfaceId, iid);
        Report(KeyClassObjectArguments, std::string_view(bUnchanged ? "unchanged" : "changed"));
    }
    Report(KeyOutPointer, std::string_view(pOut == &nCallerValue       ? "untouched"
                                           : pOut == pRecord->pWritten ? "written_by_loader"
                                                                       : "other"));
    Report(KeyUnloadResult, Hex(ExportOf<UnloadQueryFn>(hGate, "DllCanUnloadNow")()));
    Report(KeyLoaderCalls, std::to_string(pRecord->nClassObjectCalls) + "," +
                               std::to_string(pRecord->nUnloadQueryCalls));
}

// The gate holds one load reference to the runtime loader. With one of the host's own held as
// well, the gate's unload leaves the runtime loader loaded (it released no more than its own)
// and the host's release then unloads it (the gate did release its own).
void ReportRuntimeLoaderRelease(HMODULE hGate) {
    HMODULE hHeld = nullptr;
    GetModuleHandleExA(0, "mscoree.dll", &hHeld);
    FreeLibrary(hGate);
    Report(KeyRuntimeAfterGateUnload, IsRuntimeLoaderLoaded());
    if (hHeld != nullptr) {
        FreeLibrary(hHeld);
    }
    Report(KeyRuntimeAfterHostRelease, IsRuntimeLoaderLoaded());
}

// The row's expectation, and the shape of the path it promises, hold for this process.
bool CheckAdmissionCase(std::string_view strName, const std::string& strPath, bool bLoaded,
                        bool bRuntimeLoaded) {
    using NavmarkHostGateCases::HostPathForm;
    using NavmarkHostGateCases::HostPathLimit;
    for (const auto& admission : NavmarkHostGateCases::AdmissionCases) {
        if (admission.strName != strName) {
            continue;
        }
        const std::string strSuffix = "\\" + std::string(admission.strFile);
        bool bShape =
            strPath.size() > strSuffix.size() &&
            strPath.compare(strPath.size() - strSuffix.size(), strSuffix.size(), strSuffix) == 0;
        if (admission.form == HostPathForm::LongerThanBuffer) {
            bShape = bShape && strPath.size() > HostPathLimit;
        } else if (admission.form == HostPathForm::CutAfterAdmittedName) {
            bShape = bShape && strPath.size() > HostPathLimit &&
                     strPath.compare(HostPathLimit - 13, 13, "\\iexplore.exe") == 0;
        }
        if (!bShape) {
            Report(KeyCaseCheck, std::string_view("fail: the path does not have the row's shape"));
            return false;
        }
        if (bLoaded != admission.bAdmitted || bRuntimeLoaded != admission.bAdmitted) {
            Report(KeyCaseCheck, std::string_view("fail: the load differs from the row"));
            return false;
        }
        Report(KeyCaseCheck, std::string_view("pass"));
        return true;
    }
    Report(KeyCaseCheck, std::string_view("fail: no such row"));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> vecArguments(argv + 1, argv + argc);
    const std::string strPath = OwnPath();
    Report(KeyHostPath, strPath);

    // Found without running its entry, so that a failed load below is the gate's refusal.
    const HMODULE hProbe = LoadLibraryExA("hostgate.dll", nullptr, DONT_RESOLVE_DLL_REFERENCES);
    Report(KeyGateFound, hProbe != nullptr);
    if (hProbe != nullptr) {
        FreeLibrary(hProbe);
    }

    const HMODULE hGate = LoadLibraryA("hostgate.dll");
    const bool bRuntimeLoaded = IsRuntimeLoaderLoaded();
    Report(KeyLoaded, hGate != nullptr);
    Report(KeyRuntimeLoaded, bRuntimeLoaded);

    int nExitCode = 0;
    if (vecArguments.size() == 2 && vecArguments[0] == "admission-case") {
        nExitCode =
            CheckAdmissionCase(vecArguments[1], strPath, hGate != nullptr, bRuntimeLoaded) &&
                    hProbe != nullptr
                ? 0
                : 1;
    }
    if (hGate == nullptr) {
        return nExitCode;
    }
    ReportOrdinals(hGate);
    if (vecArguments.size() == 3 && vecArguments[0] == "exports") {
        CallExports(
            hGate,
            static_cast<HRESULT>(std::strtoul(std::string(vecArguments[1]).c_str(), nullptr, 16)),
            static_cast<HRESULT>(std::strtoul(std::string(vecArguments[2]).c_str(), nullptr, 16)));
    }
    ReportRuntimeLoaderRelease(hGate);
    return nExitCode;
}
