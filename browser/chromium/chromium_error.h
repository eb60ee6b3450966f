// The error that the Chromium-backed browser throws when the browser cannot be found, started
// or talked to, or a page cannot be opened. The message is one line that says why.
#pragma once

#include <stdexcept>

namespace NavmarkChromium {

class ChromiumError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The browser or the page gave no answer within the wait for one answer; the message names
// what was awaited and the setting that decides the wait.
class ChromiumTimeout : public ChromiumError {
public:
    using ChromiumError::ChromiumError;
};

} // namespace NavmarkChromium
