// The process-wide list of facades that the engine's user-data values lead back to: the entry
// at position n is the facade that registers its bridge functions under user data n. Entries
// are never removed, so every value handed out stays a position; a destroyed facade's entries
// are emptied, so that nothing reaches it afterwards. The list owns its facades: an entry
// fetched by a raise keeps its facade alive until the raise ends.
//
// Not synchronised: the facade guards it, together with its counter, by one process-wide lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace NavmarkIEHelper::Core {

class FacadeCore;

class CallbackObjectArray {
public:
    // Empty, with room for 20 entries; grows as needed.
    CallbackObjectArray();

    // Makes room for nMore entries, so that the next nMore appends cannot fail.
    void Reserve(std::size_t nMore);
    void Append(std::shared_ptr<FacadeCore> pFacade) noexcept;
    // Empties the entry at nPosition and hands over what it held.
    std::shared_ptr<FacadeCore> Take(std::int32_t nPosition) noexcept;

    // The facade at nPosition; null when nPosition is no position of the list or its facade
    // is gone.
    std::shared_ptr<FacadeCore> At(std::int32_t nPosition) const noexcept;

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(m_vecEntries.size()); }
    std::size_t Capacity() const noexcept { return m_vecEntries.capacity(); }

private:
    bool IsPosition(std::int32_t nPosition) const noexcept {
        return nPosition >= 0 && static_cast<std::size_t>(nPosition) < m_vecEntries.size();
    }

    std::vector<std::shared_ptr<FacadeCore>> m_vecEntries;
};

} // namespace NavmarkIEHelper::Core
