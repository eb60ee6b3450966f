// Positional lookup in a bidirectional sequence that walks from the nearer end, so that no
// lookup steps over more than half of the nodes, rounded up.
#pragma once

#include <cstddef>
#include <iterator>

namespace NavmarkEngine {

// The iterator at position nItem of [first, last), whose length is nSize; last when nItem is
// negative or not below nSize. A list of odd length reaches its middle from the back.
template <class BidirIt>
BidirIt WalkFromNearerEnd(BidirIt first, BidirIt last, std::size_t nSize, long long nItem) {
    if (nItem < 0) {
        return last;
    }
    const auto nPosition = static_cast<std::size_t>(nItem);
    const std::size_t nHalf = nSize / 2;
    if (nPosition < nHalf) {
        BidirIt it = first;
        for (std::size_t i = 0; i != nPosition; ++i) {
            ++it;
        }
        return it;
    }
    if (nPosition >= nSize) {
        return last;
    }
    BidirIt it = last;
    --it;
    for (std::size_t i = nSize - 1; i != nPosition; --i) {
        --it;
    }
    return it;
}

} // namespace NavmarkEngine
