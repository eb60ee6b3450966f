// A process-wide account of a browser's live COM objects and the references they hold, so that
// tests can check that every object was released exactly as often as it was handed out.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace NavmarkBrowser {

class CountedObject;

class LiveObjectAccount {
public:
    LiveObjectAccount() = default;
    LiveObjectAccount(const LiveObjectAccount&) = delete;
    LiveObjectAccount& operator=(const LiveObjectAccount&) = delete;

    std::size_t ObjectCount() const;
    std::size_t ReferenceCount() const noexcept { return m_nReferences.load(); }
    // One line per live object: what it is and how many references it holds.
    std::vector<std::string> DescribeObjects() const;

private:
    // Kept by CountedObject as its objects are made, referenced, released and destroyed.
    friend class CountedObject;
    void Add(CountedObject* pObject) noexcept;
    void Remove(CountedObject* pObject) noexcept;
    void AddReference() noexcept { ++m_nReferences; }
    void DropReference() noexcept { --m_nReferences; }

    mutable std::mutex m_mutex;
    CountedObject* m_pFirst = nullptr; // the live objects, linked through the objects
    std::size_t m_nObjects = 0;
    std::atomic<std::size_t> m_nReferences{0};
};

} // namespace NavmarkBrowser
