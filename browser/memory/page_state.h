// What one page's browser objects share: the model, the call counter and fault plan, and the
// record of what the engine wrote.
#pragma once

#include "browser/common/counted_object.h"
#include "browser/memory/model.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkBrowser {

struct WrittenValue {
    std::shared_ptr<ElementNode> pElement;
    WideString strValue;
};

struct CallRecord {
    Operation op;
    std::string strObject;
};

struct PageState {
    std::shared_ptr<DocumentNode> pTop = std::make_shared<DocumentNode>();
    FaultTable browserFaults;

    std::vector<WideString> vecStatusTexts;
    std::vector<WrittenValue> vecWrittenValues;

    std::uint64_t nCalls = 0;
    std::optional<std::uint64_t> optFaultyCall; // the call number that takes callFault
    Fault callFault;
    bool bRecordCalls = false;
    std::vector<CallRecord> vecCalls;
    // A call on the page's objects ran out of memory (it answered E_OUTOFMEMORY).
    bool bRanOutOfMemory = false;

    // Counts one browser call on the object and returns the fault it takes, if any. The
    // object is described only when calls are recorded.
    std::optional<Fault> Enter(Operation op, const std::optional<Fault>& objectFault,
                               const CountedObject& object) {
        ++nCalls;
        if (bRecordCalls) {
            vecCalls.push_back(CallRecord{op, object.Describe()});
        }
        if (optFaultyCall && *optFaultyCall == nCalls) {
            return callFault;
        }
        return objectFault;
    }
};

} // namespace NavmarkBrowser
