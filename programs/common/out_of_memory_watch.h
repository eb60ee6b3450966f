// Notes every allocation of the program that fails for lack of memory, also one that the code
// making it recovers from (a browser object then answers E_OUTOFMEMORY, and the scan goes on
// without what it would have given), so that a run that lost something to it is not reported
// as a success.
#pragma once

#include <new>

namespace NavmarkCli {

// Installs a new handler that notes the failure and throws std::bad_alloc, as the default
// does; the previous handler comes back when the watch ends. One watch at a time.
class OutOfMemoryWatch {
public:
    OutOfMemoryWatch();
    OutOfMemoryWatch(const OutOfMemoryWatch&) = delete;
    OutOfMemoryWatch& operator=(const OutOfMemoryWatch&) = delete;
    ~OutOfMemoryWatch();

    // Whether an allocation failed since the watch began.
    bool Failed() const noexcept;
    // Throws std::bad_alloc when one did.
    void ThrowIfFailed() const;

private:
    std::new_handler m_previous;
};

} // namespace NavmarkCli
