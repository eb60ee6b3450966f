/*
 * Threads live objects into a doubly linked list through their own pointers, with one mutex
 * guarding the links and the object count.
 */
#include "browser/common/live_object_account.h"

#include "browser/common/counted_object.h"

namespace NavmarkBrowser {

std::size_t LiveObjectAccount::ObjectCount() const {
    std::lock_guard lock(m_mutex);
    return m_nObjects;
}

std::vector<std::string> LiveObjectAccount::DescribeObjects() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> vecLines;
    // Runs from the newest object to the oldest, because Add() links at the front.
    for (const CountedObject* pObject = m_pFirst; pObject != nullptr;
         pObject = pObject->m_pNextLive) {
        vecLines.push_back(pObject->Describe() + " (" + std::to_string(pObject->References()) +
                           " references)");
    }
    return vecLines;
}

void LiveObjectAccount::Add(CountedObject* pObject) noexcept {
    std::lock_guard lock(m_mutex);
    pObject->m_pPrevLive = nullptr;
    pObject->m_pNextLive = m_pFirst;
    if (m_pFirst != nullptr) {
        m_pFirst->m_pPrevLive = pObject;
    }
    m_pFirst = pObject;
    ++m_nObjects;
}

void LiveObjectAccount::Remove(CountedObject* pObject) noexcept {
    std::lock_guard lock(m_mutex);
    // No predecessor means the object is the head. An object that was never added would look the
    // same and empty the list, so Remove() must follow exactly one Add().
    if (pObject->m_pPrevLive != nullptr) {
        pObject->m_pPrevLive->m_pNextLive = pObject->m_pNextLive;
    } else {
        m_pFirst = pObject->m_pNextLive;
    }
    if (pObject->m_pNextLive != nullptr) {
        pObject->m_pNextLive->m_pPrevLive = pObject->m_pPrevLive;
    }
    --m_nObjects;
}

} // namespace NavmarkBrowser
