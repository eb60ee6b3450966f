// What an injected fault makes a browser operation do.
#pragma once

#include "browser/operation.h"
#include "engine/browser_interfaces.h"

#include <map>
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

// The faults set on one object: per operation, and per interface for QueryInterface.
class FaultTable {
public:
    void Set(Operation op, Fault fault) { m_mapOperations[op] = fault; }
    void SetQuery(const IID& iid, Fault fault) { m_mapQueries[Key(iid)] = fault; }
    void Clear() {
        m_mapOperations.clear();
        m_mapQueries.clear();
    }

    std::optional<Fault> Find(Operation op) const {
        const auto it = m_mapOperations.find(op);
        return it == m_mapOperations.end() ? std::nullopt : std::optional<Fault>(it->second);
    }
    std::optional<Fault> FindQuery(const IID& iid) const {
        const auto it = m_mapQueries.find(Key(iid));
        return it == m_mapQueries.end() ? std::nullopt : std::optional<Fault>(it->second);
    }

private:
    struct IidKey {
        unsigned long long nHigh;
        unsigned long long nLow;
        auto operator<=>(const IidKey&) const = default;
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

    std::map<Operation, Fault> m_mapOperations;
    std::map<IidKey, Fault> m_mapQueries;
};

} // namespace NavmarkBrowser
