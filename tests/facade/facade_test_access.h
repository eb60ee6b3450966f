// What the library's own tests reach inside a facade: a facade whose engine allocation fails,
// whether a facade's engine still holds its bridge registrations, and the process-wide state.
// Compiled only into the test build of the library's sources.
#pragma once

#include "facade/navmark_managed_cpp.h"

#include <cstddef>
#include <cstdint>

namespace NavmarkIEHelper {

class FacadeTestAccess {
public:
    // A facade constructed as when memory for its engine runs out.
    static NavmarkManagedCpp MakeWithFailedEngineAllocation();

    static bool HasEngine(const NavmarkManagedCpp& facade);
    // True when the facade's engine holds a registration under either of the facade's two
    // user-data values. Probes by adding the bridge functions, and removes what it added.
    static bool EngineHoldsRegistrations(const NavmarkManagedCpp& facade);

    static std::int32_t AddItemUserData(const NavmarkManagedCpp& facade);
    static std::int32_t ProgressStepUserData(const NavmarkManagedCpp& facade);

    static std::int32_t CallbacksCounter();
    static std::int32_t CallbackObjectCount();
    static std::size_t CallbackObjectCapacity();
};

} // namespace NavmarkIEHelper
