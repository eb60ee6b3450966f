// What every Chromium-backed browser object adds to the shared reference counting and interface
// answering: its own live-object account, strings handed out as the engine expects, and
// operations that let no exception escape.
#pragma once

#include "browser/common/counted_object.h"
#include "com/browser_interfaces.h"
#include "com/wide_string.h"

#include <new>
#include <optional>
#include <string>

namespace NavmarkChromium {

class ComObject : public NavmarkBrowser::CountedObject {
protected:
    // Counted in the Chromium-backed browser's account (accounting.h).
    explicit ComObject(std::string strWhat);
};

// Hands out a string as a new BSTR, or null when there is none.
HRESULT PutString(const std::optional<WideString>& optText, BSTR* p);

// Runs the body of an interface operation: no exception leaves it, a failed allocation
// answers E_OUTOFMEMORY and any other failure E_FAIL.
template <class Body>
HRESULT Guarded(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace NavmarkChromium
