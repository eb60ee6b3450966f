// The cheapest browser that answers the engine's interfaces: every object of the page made up
// front, references and calls counted with plain integers, no descriptions, no faults, every
// text in one character pool. Scanning it leaves almost nothing but the engine's own cost.
#pragma once

#include "browser/memory/model.h"
#include "com/browser_interfaces.h"

#include <cstdint>
#include <memory>

namespace NavmarkBench {

struct FloorCounters {
    std::uint64_t nCalls = 0; // every operation, QueryInterface included
    std::uint64_t nStatusTexts = 0;
    std::uint64_t nWrittenValues = 0;
    std::int64_t nReferences = 0; // references handed out and not yet released
};

class FloorBrowser {
public:
    // Builds the objects of the page whose top document is top; the model is not kept.
    explicit FloorBrowser(const NavmarkBrowser::DocumentNode& top);
    ~FloorBrowser();
    FloorBrowser(const FloorBrowser&) = delete;
    FloorBrowser& operator=(const FloorBrowser&) = delete;

    // The browser and the top document, without a reference (the floor browser owns them).
    IUnknown* Browser() const;
    IUnknown* Document() const;

    const FloorCounters& Counters() const;
    // Takes back the values written into text boxes and sets the call counters to zero.
    void Restore();

private:
    struct Objects;
    std::unique_ptr<Objects> m_pObjects;
};

} // namespace NavmarkBench
