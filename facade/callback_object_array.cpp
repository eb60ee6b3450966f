/*
 * Keeps the facades' shared owners in a list indexed by user-data value. Room is reserved before
 * appending, so that the append itself cannot fail, and taking an entry empties its slot without
 * shifting the positions after it.
 */
#include "facade/internal/callback_object_array.h"

#include "facade/internal/facade_core.h"

namespace NavmarkIEHelper::Core {

namespace {

constexpr std::size_t nInitialCapacity = 20;

} // namespace

CallbackObjectArray::CallbackObjectArray() {
    m_vecEntries.reserve(nInitialCapacity);
}

void CallbackObjectArray::Reserve(std::size_t nMore) {
    // With 20 entries in a capacity of 20, two more need 22, so doubling to 40 wins.
    const std::size_t nNeeded = m_vecEntries.size() + nMore;
    if (nNeeded > m_vecEntries.capacity()) {
        // Grows geometrically, as appending one by one would.
        const std::size_t nDoubled = 2 * m_vecEntries.capacity();
        m_vecEntries.reserve(nDoubled > nNeeded ? nDoubled : nNeeded);
    }
}

void CallbackObjectArray::Append(std::shared_ptr<FacadeCore> pFacade) noexcept {
    // Reserve made the room, so this cannot allocate.
    m_vecEntries.push_back(std::move(pFacade));
}

std::shared_ptr<FacadeCore> CallbackObjectArray::Take(std::int32_t nPosition) noexcept {
    if (!IsPosition(nPosition)) {
        return nullptr;
    }
    // The move leaves a null owner behind, which At then returns for this position.
    return std::move(m_vecEntries[static_cast<std::size_t>(nPosition)]);
}

std::shared_ptr<FacadeCore> CallbackObjectArray::At(std::int32_t nPosition) const noexcept {
    if (!IsPosition(nPosition)) {
        return nullptr;
    }
    // Returns a copy, so the caller shares ownership.
    return m_vecEntries[static_cast<std::size_t>(nPosition)];
}

} // namespace NavmarkIEHelper::Core
