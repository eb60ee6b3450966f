// The fixed data of the host gate: the one admitted host, the library it loads, the exports it
// forwards, and the codes of the platform's library-entry and class-server conventions.
#pragma once

#include <cstdint>

namespace NavmarkHostGate {

// The executable file name of the only process the gate admits itself into, compared without
// regard to case.
inline constexpr char AdmittedHostName[] = "iexplore.exe";
// The runtime loader that an admitted gate loads and forwards to.
inline constexpr char RuntimeLoaderName[] = "mscoree.dll";
inline constexpr char ClassObjectExportName[] = "DllGetClassObject";
inline constexpr char UnloadQueryExportName[] = "DllCanUnloadNow";

// The platform's path limit: the size of the buffer the executable's path is read into.
inline constexpr std::uint32_t HostPathBufferSize = 260;

// Reason codes of the library entry.
inline constexpr std::uint32_t ReasonProcessDetach = 0;
inline constexpr std::uint32_t ReasonProcessAttach = 1;
inline constexpr std::uint32_t ReasonThreadAttach = 2;
inline constexpr std::uint32_t ReasonThreadDetach = 3;

// The results the gate gives of its own; every other result comes from the runtime loader.
inline constexpr std::int32_t ResultOk = 0;
inline constexpr std::int32_t ResultFail = static_cast<std::int32_t>(0x80004005u);

} // namespace NavmarkHostGate
