// The host gate's decisions: at process attach it admits itself only into the browser process
// and then holds the runtime loader until process detach; its two class-server exports are
// passed on to the runtime loader's exports of the same names.
#pragma once

#include "hostgate/gate_constants.h"
#include "hostgate/host_name.h"
#include "hostgate/kernel_operations.h"

#include <cstdint>

namespace NavmarkHostGate {

template <KernelOperations Kernel>
class HostGate {
public:
    using ModuleHandle = typename Kernel::ModuleHandle;
    using Guid = typename Kernel::Guid;

    constexpr explicit HostGate(Kernel& kernel) noexcept : m_kernel(kernel) {}
    HostGate(const HostGate&) = delete;
    HostGate& operator=(const HostGate&) = delete;

    // The library entry for hSelf, the gate's own module. False refuses the load.
    bool OnLibraryEntry(ModuleHandle hSelf, std::uint32_t nReason) {
        switch (nReason) {
        case ReasonProcessAttach:
            return AdmitProcess(hSelf);
        case ReasonProcessDetach:
            if (m_hRuntimeLoader != nullptr) {
                m_kernel.FreeLibrary(m_hRuntimeLoader);
            }
            return true;
        default:
            return true;
        }
    }

    // Passes a class-object request on unchanged; E_FAIL, with ppv untouched, when there is no
    // runtime loader or it lacks the export.
    std::int32_t GetClassObject(const Guid& rclsid, const Guid& riid, void** ppv) const {
        if (m_hRuntimeLoader == nullptr) {
            return ResultFail;
        }
        const auto pAddress = m_kernel.GetProcAddress(m_hRuntimeLoader, ClassObjectExportName);
        if (pAddress == nullptr) {
            return ResultFail;
        }
        return ExportAs<typename Kernel::ClassObjectExport>(pAddress)(rclsid, riid, ppv);
    }

    // Passes an unload query on; S_OK when there is no runtime loader or it lacks the export.
    std::int32_t CanUnloadNow() const {
        if (m_hRuntimeLoader == nullptr) {
            return ResultOk;
        }
        const auto pAddress = m_kernel.GetProcAddress(m_hRuntimeLoader, UnloadQueryExportName);
        if (pAddress == nullptr) {
            return ResultOk;
        }
        return ExportAs<typename Kernel::UnloadQueryExport>(pAddress)();
    }

private:
    bool AdmitProcess(ModuleHandle hSelf) {
        char szPath[HostPathBufferSize];
        const auto nLength = static_cast<std::uint32_t>(
            m_kernel.GetModuleFileNameA(ModuleHandle{}, szPath, HostPathBufferSize));
        // A path that cannot be read, or that was cut off to fit the buffer, is refused: a cut
        // path can end in a name that the executable does not have.
        if (nLength == 0 || nLength >= HostPathBufferSize) {
            return false;
        }
        szPath[nLength] = '\0';
        if (m_kernel.lstrcmpiA(HostFileName(szPath, nLength), AdmittedHostName) != 0) {
            return false;
        }
        m_hRuntimeLoader = m_kernel.LoadLibraryA(RuntimeLoaderName);
        if (m_hRuntimeLoader == nullptr) {
            return false;
        }
        m_kernel.DisableThreadLibraryCalls(hSelf);
        return true;
    }

    // An export address as the function type of that export.
    template <class Export>
    static Export ExportAs(typename Kernel::ProcAddress pAddress) noexcept {
        return reinterpret_cast<Export>(reinterpret_cast<void (*)()>(pAddress));
    }

    Kernel& m_kernel;
    // Written only by the library entry; null until an admitted attach.
    ModuleHandle m_hRuntimeLoader{};
};

} // namespace NavmarkHostGate
