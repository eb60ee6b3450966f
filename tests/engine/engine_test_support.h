// Shared helpers of the engine suites: an engine with its protected operations in reach, a
// readable item type, and a recorder behind the free-function callbacks.
#pragma once

#include "browser/memory/page.h"
#include "engine/navmark_cpp.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace EngineTest {

class TestableEngine : public NavmarkCpp {
public:
    using NavmarkCpp::PerformProgressStep;
    using NavmarkCpp::TrimStringLeft;
    static const auto& Labels() { return m_arrayTextBoxValues; }
    static int LabelCount() { return m_nArrayTextBoxValuesLength; }
};

struct Item {
    LinkKindEnum kind;
    WideString strText;
    int nDoc;
    int nMain;
    int nSub;
    friend bool operator==(const Item&, const Item&) = default;
};

std::string Narrow(WideStringView wstr);
void PrintTo(const Item& item, std::ostream* pOut);

// Every record of the engine's list, in order.
std::vector<Item> Items(const NavmarkCpp& engine);

// Scans the page with its browser object.
void Scan(NavmarkCpp& engine, const NavmarkBrowser::Page& page, int nMaxItems = 0);

// Records every notification of the engine it is attached to, under user data 0 and 1.
class Recorder {
public:
    explicit Recorder(NavmarkCpp& engine);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::vector<int> vecItems;                    // nItem of every item-added call
    std::vector<std::pair<int, int>> vecProgress; // (nCurrent, nMax) of every step
    std::function<void(int)> onItem;              // run inside each item-added call
    std::function<void(int, int)> onProgress;     // run inside each progress call

private:
    NavmarkCpp& m_engine;
};

} // namespace EngineTest
