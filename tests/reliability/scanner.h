// What the sweep drives: something that scans a page and reports what came of it. The engine
// and the facade each get one; a scanner keeps its engine across the scans it is asked for.
#pragma once

#include "com/browser_interfaces.h"
#include "tests/reliability/scan_record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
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
    std::vector<std::string> vecProblems; // what the scanner itself found wrong
};

class Scanner {
public:
    virtual ~Scanner() = default;
    // Scans the document (pBrowser may be null). With optThrowAtEvent the subscriber throws
    // SubscriberError at that event (item-added and progress events counted together, from 1).
    virtual ScanOutcome Scan(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems,
                             std::optional<std::uint64_t> optThrowAtEvent) = 0;
    // True when the item texts it reports end at their first NUL, as the facade's do.
    virtual bool TextsEndAtFirstNul() const { return false; }
    // True when it takes its own IUnknown of the browser and then of the document (each a
    // browser call) before the engine's scan, as the facade does.
    virtual bool TakesOwnReferences() const { return false; }
};

using ScannerFactory = std::function<std::unique_ptr<Scanner>()>;

// A scanner over a bare engine, its subscriber registered as the engine's callbacks: the items
// are the engine's list read in order, checked against GetLinkInfoEx at every position.
std::unique_ptr<Scanner> MakeEngineScanner();
// A scanner over the facade NavmarkManagedCpp, as a client uses it: items and texts are read
// in the item-added event and checked against GetLinkInfoEx after the scan, at every position.
std::unique_ptr<Scanner> MakeFacadeScanner();

} // namespace NavmarkReliability
