// What a facade's scan holds for exactly its length, released on every way out of it,
// exceptions included.
#pragma once

#include "engine/navmark_cpp.h"
#include "facade/internal/engine_bridge.h"

namespace NavmarkIEHelper::Core {

// Marks the facade's scan as running.
class ScanRunningScope {
public:
    explicit ScanRunningScope(bool& bScanRunning) noexcept : m_bScanRunning(bScanRunning) {
        m_bScanRunning = true;
    }
    ScanRunningScope(const ScanRunningScope&) = delete;
    ScanRunningScope& operator=(const ScanRunningScope&) = delete;
    ~ScanRunningScope() { m_bScanRunning = false; }

private:
    bool& m_bScanRunning;
};

// The two bridge functions, registered with the engine under the facade's user-data values.
class BridgeRegistration {
public:
    BridgeRegistration(NavmarkCpp& engine, int nAddItemUserData, int nProgressStepUserData)
        : m_engine(engine), m_nAddItemUserData(nAddItemUserData),
          m_nProgressStepUserData(nProgressStepUserData) {
        // An existing entry holds the same function under the same value; either way the
        // function is registered afterwards, so the results do not matter.
        m_engine.AddItemCallbackFn(&EngineItemAddedCallback, m_nAddItemUserData);
        try {
            m_engine.AddProgressStepCallbackFn(&EngineProgressStepCallback,
                                               m_nProgressStepUserData);
        } catch (...) {
            m_engine.RemoveItemCallbackFn(&EngineItemAddedCallback, m_nAddItemUserData);
            throw;
        }
    }
    BridgeRegistration(const BridgeRegistration&) = delete;
    BridgeRegistration& operator=(const BridgeRegistration&) = delete;
    ~BridgeRegistration() {
        m_engine.RemoveItemCallbackFn(&EngineItemAddedCallback, m_nAddItemUserData);
        m_engine.RemoveProgressStepCallbackFn(&EngineProgressStepCallback, m_nProgressStepUserData);
    }

private:
    NavmarkCpp& m_engine;
    const int m_nAddItemUserData;
    const int m_nProgressStepUserData;
};

} // namespace NavmarkIEHelper::Core
