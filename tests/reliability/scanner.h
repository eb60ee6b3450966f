// What the sweep drives: something that scans a page and reports what came of it. The engine
// and the facade each get one; a scanner keeps its engine across the scans it is asked for.
#pragma once

#include "engine/browser_interfaces.h"
#include "tests/reliability/scan_record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace NavmarkReliability {

// The error a test subscriber throws from inside a notification.
class SubscriberError : public std::runtime_error {
public:
    SubscriberError() : std::runtime_error("subscriber failed on purpose") {}
};

struct ScanOutcome {
    int nResult = 0;
    bool bSubscriberThrew = false; // the subscriber's error came out of the scan call
    std::uint64_t nEvents = 0;     // notifications the subscriber received
    std::vector<ScanItem> vecItems;
};

class Scanner {
public:
    virtual ~Scanner() = default;
    // Scans the document (pBrowser may be null). With optThrowAtEvent the subscriber throws
    // SubscriberError at that event (item-added and progress events counted together, from 1).
    virtual ScanOutcome Scan(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems,
                             std::optional<std::uint64_t> optThrowAtEvent) = 0;
};

using ScannerFactory = std::function<std::unique_ptr<Scanner>()>;

// A scanner over a bare engine, its subscriber registered as the engine's callbacks.
std::unique_ptr<Scanner> MakeEngineScanner();

} // namespace NavmarkReliability
