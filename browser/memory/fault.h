// What an injected fault makes a browser operation do.
#pragma once

#include "browser/memory/operation.h"
#include "com/browser_interfaces.h"

#include <map>
#include <memory>
#include <optional>

namespace NavmarkBrowser {

struct Fault {
    // Failure: the operation returns hr and leaves its out-parameter untouched.
    static Fault Fail(HRESULT hr = E_FAIL) { return Fault{hr, false}; }
    // Success with nothing: S_OK and a null pointer, null string, empty VARIANT, 0 or false.
    static Fault NullResult() { return Fault{S_OK, true}; }

    HRESULT hr = E_FAIL;
    bool bNullResult = false;
};

// The faults set on one object: per operation, and per interface for QueryInterface. Most
// objects have none, so a table without faults is a single null pointer: the page model stays
// small and a lookup touches nothing but the object's own node.
class FaultTable {
public:
    void Set(Operation op, Fault fault) { Entries().mapOperations[op] = fault; }
    void SetQuery(const IID& iid, Fault fault) { Entries().mapQueries[Key(iid)] = fault; }
    void Clear() { m_pEntries.reset(); }

    std::optional<Fault> Find(Operation op) const {
        return m_pEntries ? FindIn(m_pEntries->mapOperations, op) : std::nullopt;
    }
    std::optional<Fault> FindQuery(const IID& iid) const {
        return m_pEntries ? FindIn(m_pEntries->mapQueries, Key(iid)) : std::nullopt;
    }

private:
    struct IidKey {
        unsigned long long nHigh;
        unsigned long long nLow;
        auto operator<=>(const IidKey&) const = default;
    };
    struct FaultEntries {
        std::map<Operation, Fault> mapOperations;
        std::map<IidKey, Fault> mapQueries;
    };

    static IidKey Key(const IID& iid) {
        unsigned long long nLow = 0;
        for (const auto b : iid.Data4) {
            nLow = (nLow << 8) | b;
        }
        return IidKey{(static_cast<unsigned long long>(iid.Data1) << 32) |
                          (static_cast<unsigned long long>(iid.Data2) << 16) | iid.Data3,
                      nLow};
    }
    template <class Map>
    static std::optional<Fault> FindIn(const Map& map, const typename Map::key_type& key) {
        const auto it = map.find(key);
        return it == map.end() ? std::nullopt : std::optional<Fault>(it->second);
    }
    FaultEntries& Entries() {
        if (!m_pEntries) {
            m_pEntries = std::make_unique<FaultEntries>();
        }
        return *m_pEntries;
    }

    std::unique_ptr<FaultEntries> m_pEntries;
};

} // namespace NavmarkBrowser
