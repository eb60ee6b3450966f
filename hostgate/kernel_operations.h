// The kernel operations the host gate is written against. The Windows layer implements them
// with the real kernel library; the tests with a recording stand-in.
#pragma once

#include <concepts>
#include <cstdint>

namespace NavmarkHostGate {

// A kernel implementation names its module handle, export address and identifier types, the
// function types of the two runtime-loader exports, and offers the six operations with the
// meaning the kernel library gives them:
//   GetModuleFileNameA(module, buffer, size): the module's path (the process's executable for
//     a null module) in the buffer, NUL-terminated; the count of characters written, size when
//     the path was cut off, 0 on failure.
//   lstrcmpiA(a, b): 0 when a and b are equal without regard to case.
//   LoadLibraryA(name): a handle that holds one load reference, or null.
//   DisableThreadLibraryCalls(module): no thread notifications for that module afterwards.
//   GetProcAddress(module, name): the export's address, or null.
//   FreeLibrary(module): releases one load reference.
template <class Kernel>
concept KernelOperations = requires(Kernel& kernel, typename Kernel::ModuleHandle hModule,
                                    char* pBuffer, const char* pName,
                                    typename Kernel::ProcAddress pAddress) {
    { hModule == nullptr } -> std::convertible_to<bool>;
    { pAddress == nullptr } -> std::convertible_to<bool>;
    typename Kernel::Guid;
    typename Kernel::ClassObjectExport;
    typename Kernel::UnloadQueryExport;
    {kernel.GetModuleFileNameA(hModule, pBuffer, std::uint32_t{})};
    { kernel.lstrcmpiA(pName, pName) } -> std::convertible_to<int>;
    { kernel.LoadLibraryA(pName) } -> std::same_as<typename Kernel::ModuleHandle>;
    {kernel.DisableThreadLibraryCalls(hModule)};
    { kernel.GetProcAddress(hModule, pName) } -> std::same_as<typename Kernel::ProcAddress>;
    {kernel.FreeLibrary(hModule)};
};

} // namespace NavmarkHostGate
