/*
 * Searches backward, so the first backslash met is the last: "C:\a.exe" with nLength 8 gives pPath
 * + 3.
 */
#include "hostgate/host_name.h"

namespace NavmarkHostGate {

const char* HostFileName(const char* pPath, std::size_t nLength) noexcept {
    for (std::size_t nPosition = nLength; nPosition > 0; --nPosition) {
        if (pPath[nPosition - 1] == '\\') {
            return pPath + nPosition;
        }
    }
    return pPath;
}

} // namespace NavmarkHostGate
