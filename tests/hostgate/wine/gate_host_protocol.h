// What the Wine tests' programs say to each other: the test runtime loader's control exports,
// and the lines of the report that the test host program prints.
#pragma once

#include <windows.h>

namespace NavmarkGateHost {

// What the test runtime loader's DllGetClassObject received on its last call, what it wrote
// through the out-pointer, and how often each of its exports was called.
struct LoaderRecord {
    const GUID* pClassId;
    const GUID* pInterfaceId;
    void** ppv;
    void* pWritten;
    LONG nClassObjectCalls;
    LONG nUnloadQueryCalls;
};

using SetLoaderAnswersFn = void(WINAPI*)(HRESULT hrClassObject, HRESULT hrUnloadQuery);
using GetLoaderRecordFn = const LoaderRecord*(WINAPI*)();
inline constexpr char SetLoaderAnswersName[] = "NavmarkTestLoaderSetAnswers";
inline constexpr char GetLoaderRecordName[] = "NavmarkTestLoaderRecord";

// Report lines, "key=value" each.
inline constexpr char KeyHostPath[] = "host_path";
inline constexpr char KeyGateFound[] = "gate_found";
inline constexpr char KeyLoaded[] = "loaded";
inline constexpr char KeyRuntimeLoaded[] = "runtime_loaded";
inline constexpr char KeyOrdinals[] = "ordinals";
inline constexpr char KeyClassObjectResult[] = "class_object_result";
inline constexpr char KeyClassObjectArguments[] = "class_object_arguments";
inline constexpr char KeyOutPointer[] = "out_pointer";
inline constexpr char KeyUnloadResult[] = "unload_result";
inline constexpr char KeyLoaderCalls[] = "loader_calls";
inline constexpr char KeyRuntimeAfterGateUnload[] = "runtime_loaded_after_gate_unload";
inline constexpr char KeyRuntimeAfterHostRelease[] = "runtime_loaded_after_host_release";
inline constexpr char KeyCaseCheck[] = "case_check";
// Printed by the test runtime loader's own entry.
inline constexpr char LineLoaderAttach[] = "runtime_loader_entry=attach";
inline constexpr char LineLoaderDetach[] = "runtime_loader_entry=detach";

} // namespace NavmarkGateHost
