#include "browser/common/live_object_account.h"

#include "browser/common/counted_object.h"

namespace NavmarkBrowser {

std::size_t LiveObjectAccount::ObjectCount() const {
    std::lock_guard lock(m_mutex);
    return m_setObjects.size();
}

std::vector<std::string> LiveObjectAccount::DescribeObjects() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> vecLines;
    for (const CountedObject* pObject : m_setObjects) {
        vecLines.push_back(pObject->Describe() + " (" + std::to_string(pObject->References()) +
                           " references)");
    }
    return vecLines;
}

void LiveObjectAccount::Add(const CountedObject* pObject) {
    std::lock_guard lock(m_mutex);
    m_setObjects.insert(pObject);
}

void LiveObjectAccount::Remove(const CountedObject* pObject) noexcept {
    std::lock_guard lock(m_mutex);
    m_setObjects.erase(pObject);
}

} // namespace NavmarkBrowser
