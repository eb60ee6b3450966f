#include "facade/callback_object_array.h"

#include <stdexcept>
#include <string>

namespace NavmarkIEHelper {

namespace {

constexpr std::size_t nInitialCapacity = 20;

} // namespace

CallbackObjectArray::CallbackObjectArray() {
    m_vecEntries.reserve(nInitialCapacity);
}

void CallbackObjectArray::Reserve(std::size_t nMore) {
    const std::size_t nNeeded = m_vecEntries.size() + nMore;
    if (nNeeded > m_vecEntries.capacity()) {
        // Grows geometrically, as appending one by one would.
        const std::size_t nDoubled = 2 * m_vecEntries.capacity();
        m_vecEntries.reserve(nDoubled > nNeeded ? nDoubled : nNeeded);
    }
}

void CallbackObjectArray::Append(NavmarkManagedCpp* pFacade) {
    m_vecEntries.push_back(pFacade);
}

void CallbackObjectArray::MarkGone(std::int32_t nPosition) noexcept {
    if (nPosition >= 0 && static_cast<std::size_t>(nPosition) < m_vecEntries.size()) {
        m_vecEntries[static_cast<std::size_t>(nPosition)] = nullptr;
    }
}

NavmarkManagedCpp& CallbackObjectArray::At(std::int32_t nPosition) const {
    if (nPosition < 0 || static_cast<std::size_t>(nPosition) >= m_vecEntries.size()) {
        throw std::out_of_range("no facade registered under user data " +
                                std::to_string(nPosition));
    }
    NavmarkManagedCpp* pFacade = m_vecEntries[static_cast<std::size_t>(nPosition)];
    if (pFacade == nullptr) {
        throw std::out_of_range("the facade registered under user data " +
                                std::to_string(nPosition) + " has been destroyed");
    }
    return *pFacade;
}

std::int32_t CallbackObjectArray::Count() const noexcept {
    return static_cast<std::int32_t>(m_vecEntries.size());
}

std::size_t CallbackObjectArray::Capacity() const noexcept {
    return m_vecEntries.capacity();
}

} // namespace NavmarkIEHelper
