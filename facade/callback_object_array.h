// The process-wide list of facades that the engine's user-data values lead back to: the entry
// at position n is the facade that registers its bridge functions under user data n. Entries
// are never removed, so every value handed out stays a position; a destroyed facade's entries
// are marked gone, so that nothing reaches it afterwards.
//
// Not synchronised: the facade guards it, together with its counter, by one process-wide lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NavmarkIEHelper {

class NavmarkManagedCpp;

class CallbackObjectArray {
public:
    // Empty, with room for 20 entries; grows as needed.
    CallbackObjectArray();

    // Makes room for nMore entries, so that the next nMore appends cannot fail.
    void Reserve(std::size_t nMore);
    void Append(NavmarkManagedCpp* pFacade);
    void MarkGone(std::int32_t nPosition) noexcept;

    // The facade at nPosition; std::out_of_range when nPosition is no position of the list or
    // its facade is gone.
    NavmarkManagedCpp& At(std::int32_t nPosition) const;

    std::int32_t Count() const noexcept;
    std::size_t Capacity() const noexcept;

private:
    std::vector<NavmarkManagedCpp*> m_vecEntries;
};

} // namespace NavmarkIEHelper
